/*
 * Adds persistent fields to a dataset and edits the link between a detail dataset and its master.
 * The fields part closes the dataset, creates a component for each definition that has no field
 * yet, names it, and on the way out restores the dataset's open state. The link part splits the
 * two ";"-separated name lists into two parallel vectors, lets a modal dialog change them, and
 * joins them back into text when the dialog ends with OK. Position i in one vector belongs to
 * position i in the other, so the two must change together.
 */
#include "lumo/platform/ide/DSDesign.h"

#include <algorithm>
#include <cctype>

#include "lumo/platform/db/DataSource.h"
#include "lumo/platform/db/FieldDefs.h"
#include "lumo/platform/db/Fields.h"
#include "lumo/platform/rtl/StringLists.h"
#include "lumo/platform/vcl/Forms.h"
#include "lumo/platform/vcl/StdCtrls.h"

namespace platform {

namespace {

// The dataset's name followed by the identifier characters of the field's name, numbered when
// Owner already has a component of that name.
String NewFieldComponentName(TComponent* Owner, TDataSet* DataSet, const String& FieldName) {
    // Dataset "Orders" with field "Order No" gives "OrdersOrderNo", and "OrdersOrderNo1" if Owner
    // already has that name.
    String base = DataSet->GetName();
    for (char c : FieldName)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') base += c;
    // An unnamed dataset with a field "2nd" leaves "2nd", which cannot start an identifier, so the
    // result is "Field2nd". If nothing at all is left, the name becomes "Field".
    if (!IsValidIdent(base)) base = "Field" + base;
    String name = base;
    for (Integer number = 1; Owner->FindComponent(name) != nullptr; ++number)
        name = base + IntToStr(number);
    return name;
}

// A new persistent field and its child fields, each named after the dataset and its full name.
void NameNewFields(TComponent* Owner, TDataSet* DataSet, TField* Field) {
    // The parent is named before its children, and each name is set before the next is sought, so
    // FindComponent sees the names given so far and siblings cannot collide.
    Field->SetName(NewFieldComponentName(Owner, DataSet, Field->GetFullName()));
    if (Is<TObjectField>(Field))
        for (TField* child : *static_cast<TObjectField*>(Field)->GetFields()) NameNewFields(Owner, DataSet, child);
}

}  // namespace

void TDSDesigner::Create(TDataSet* ADataSet) {
    inherited::Create();
    FDataSet = ADataSet;
}

// Only definitions without a field are handled, so a second run on an unchanged dataset adds
// nothing, returns 0 and leaves the module unmarked.
Integer ShowFieldsEditor(IDesigner* Designer, TDataSet* DataSet, TDSDesignerClass DesignerClass) {
    TOwned<TDSDesigner> designer(NewOf<TDSDesigner>(DesignerClass, DataSet));
    TComponent* owner = DataSet->GetOwner() != nullptr ? DataSet->GetOwner() : DataSet;
    // Must be read before Close, which would make it false.
    bool wasActive = DataSet->GetActive();
    Integer added = 0;
    // Locals are destroyed in reverse order: endCreate runs first, then this block, then the
    // designer is released. EndCreateFields therefore still sees a closed dataset and a live
    // designer, and the dataset reopens only after the hook is done.
    TFinally reopen([&] {
        if (added > 0 && Designer != nullptr) Designer->Modified();
        if (wasActive) DataSet->Open();
    });
    DataSet->Close();
    TFieldDefs* defs = DataSet->GetFieldDefs();
    defs->Update();
    designer->BeginCreateFields();
    TFinally endCreate([&] { designer->EndCreateFields(); });
    for (Integer i = 0; i < defs->GetCount(); ++i) {
        TFieldDef* def = defs->GetItem(i);
        if (DataSet->GetFields()->FindField(def->GetName()) != nullptr) continue;
        TField* field = def->CreateField(owner);
        // Counted before naming, so the module is marked modified even if naming raises, since the
        // field already exists by then.
        ++added;
        NameNewFields(owner, DataSet, field);
    }
    return added;
}

// The designer class comes from a virtual method, so a descendant can hook into field creation by
// overriding GetDSDesignerClass alone. Other indexes do nothing.
void TDataSetEditor::ExecuteVerb(Integer Index) {
    if (Index == 0) ShowFieldsEditor(GetDesigner(), As<TDataSet>(GetComponent()), GetDSDesignerClass());
}

String TDataSetEditor::GetVerb(Integer Index) { return Index == 0 ? "Fields Edit&or..." : String(); }

// ---- Field link designer ----------------------------------------------------------------------

namespace {

// The names of a ";"-separated list, without the blanks around them.
std::vector<String> SplitFieldNames(std::string_view Names) {
    // "A; B;;C" gives A, B and C: empty parts are dropped. The last part has no ";", so find
    // returns npos and the minimum turns that into the rest of the text; the second minimum keeps
    // remove_prefix within the view.
    std::vector<String> names;
    while (!Names.empty()) {
        std::size_t end = std::min(Names.find(';'), Names.size());
        if (String name = Trim(Names.substr(0, end)); !name.empty()) names.push_back(name);
        Names.remove_prefix(std::min(end + 1, Names.size()));
    }
    return names;
}

// Calls Fill through a member pointer, which still dispatches virtually, so a descendant's
// override supplies the names.
std::vector<String> NamesFrom(TFieldLinkProperty* Property, void (TFieldLinkProperty::*Fill)(TStrings*)) {
    auto list = MakeOwned<TStringList>();
    (Property->*Fill)(list.get());
    std::vector<String> names;
    for (Integer i = 0; i < list->GetCount(); ++i) names.push_back(list->GetStrings(i));
    return names;
}

bool Contains(const std::vector<String>& Names, const String& Name) {
    return std::find(Names.begin(), Names.end(), Name) != Names.end();
}

// The dialog of one Edit. Each side lists its fields that no pair has joined yet.
class TFieldLinkDesigner {
public:
    explicit TFieldLinkDesigner(TFieldLinkProperty* Property)
        : FForm(New<TForm>(nullptr)),
          FDetailNames(NamesFrom(Property, &TFieldLinkProperty::GetFieldNames)),
          FMasterNames(NamesFrom(Property, &TFieldLinkProperty::GetMasterFieldNames)),
          FDetails(SplitFieldNames(Property->GetIndexFieldNames())),
          FMasters(SplitFieldNames(Property->GetMasterFields())) {
        // A pair needs both sides; names left over on one side stay unjoined.
        FDetails.resize(std::min(FDetails.size(), FMasters.size()));
        // FDetails already has the smaller count: 3 detail and 2 master names become 2 and 2.
        // Refresh and DeleteClick index both vectors with one position and rely on this.
        FMasters.resize(FDetails.size());
        BuildForm();
        Refresh();
    }

    // Any result other than mrOk counts as cancelled. The clicks change only this object's
    // vectors, so nothing reaches the property until Edit writes it.
    bool Execute() { return FForm->ShowModal() == mrOk; }
    const std::vector<String>& GetDetails() const { return FDetails; }
    const std::vector<String>& GetMasters() const { return FMasters; }

private:
    void BuildForm() {
        FForm->SetName("FieldLinkDesigner");
        FForm->SetCaption("Field Link Designer");
        FForm->SetBorderStyle(bsDialog);
        FForm->SetPosition(poScreenCenter);
        FForm->SetBounds(0, 0, 450, 330);
        FDetailList = AddList("DetailList", "Detail Fields", 8, 8);
        FMasterList = AddList("MasterList", "Master Fields", 240, 8);
        FJoinedList = AddList("JoinedList", "Joined Fields", 8, 160);
        using Self = TFieldLinkDesigner;
        // The handlers hold this object's address, so it must stay in place while the form can
        // fire events.
        AddButton("AddButton", "&Add", 165, 60)->SetOnClick(TNotifyEvent::Bind<&Self::AddClick>(this));
        AddButton("DeleteButton", "&Delete", 240, 176)->SetOnClick(TNotifyEvent::Bind<&Self::DeleteClick>(this));
        AddButton("ClearButton", "&Clear", 240, 208)->SetOnClick(TNotifyEvent::Bind<&Self::ClearClick>(this));
        TButton* ok = AddButton("OKButton", "OK", 280, 296);
        ok->SetDefault(true);
        ok->SetModalResult(mrOk);
        TButton* cancel = AddButton("CancelButton", "Cancel", 362, 296);
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
    }

    TListBox* AddList(const char* Name, const char* Caption, Integer Left, Integer Top) {
        auto* label = New<TLabel>(FForm.get());
        label->SetParent(FForm.get());
        label->SetCaption(Caption);
        label->SetBounds(Left, Top, 150, 13);
        auto* list = New<TListBox>(FForm.get());
        list->SetName(Name);
        list->SetParent(FForm.get());
        list->SetBounds(Left, Top + 16, 150, 120);
        return list;
    }

    TButton* AddButton(const char* Name, const char* Caption, Integer Left, Integer Top) {
        auto* button = New<TButton>(FForm.get());
        button->SetName(Name);
        button->SetParent(FForm.get());
        button->SetCaption(Caption);
        button->SetBounds(Left, Top, 75, 25);
        return button;
    }

    static void Fill(TListBox* List, const std::vector<String>& Items) {
        List->GetItems()->Clear();
        for (const String& item : Items) List->GetItems()->Add(item);
        // Every refill clears the selection, so the user has to select again before the next Add
        // or Delete.
        List->SetItemIndex(-1);
    }

    static std::vector<String> Unjoined(const std::vector<String>& Names, const std::vector<String>& Joined) {
        std::vector<String> rest;
        for (const String& name : Names)
            if (!Contains(Joined, name)) rest.push_back(name);
        return rest;
    }

    // Rebuilds all three lists from the vectors, which are the only state; call it after each
    // change to them. The joined list keeps the order of the pairs, so its item index is also the
    // vector index that DeleteClick erases.
    void Refresh() {
        Fill(FDetailList, Unjoined(FDetailNames, FDetails));
        Fill(FMasterList, Unjoined(FMasterNames, FMasters));
        std::vector<String> pairs;
        for (std::size_t i = 0; i < FDetails.size(); ++i) pairs.push_back(FDetails[i] + " -> " + FMasters[i]);
        Fill(FJoinedList, pairs);
    }

    static String Selected(TListBox* List) {
        Integer index = List->GetItemIndex();
        return index >= 0 ? List->GetItems()->GetStrings(index) : String();
    }

    void AddClick(TObject*) {
        String detail = Selected(FDetailList);
        String master = Selected(FMasterList);
        // Selected returns an empty string when nothing is selected, so a pair is added only with
        // a choice on both sides.
        if (detail.empty() || master.empty()) return;
        FDetails.push_back(detail);
        FMasters.push_back(master);
        Refresh();
    }

    void DeleteClick(TObject*) {
        Integer index = FJoinedList->GetItemIndex();
        if (index < 0) return;
        FDetails.erase(FDetails.begin() + index);
        FMasters.erase(FMasters.begin() + index);
        Refresh();
    }

    void ClearClick(TObject*) {
        FDetails.clear();
        FMasters.clear();
        Refresh();
    }

    TOwned<TForm> FForm;
    std::vector<String> FDetailNames;
    std::vector<String> FMasterNames;
    std::vector<String> FDetails;  // the joined pairs, detail side
    std::vector<String> FMasters;  // and master side
    // Plain pointers to controls created with FForm as owner; they are valid only as long as the
    // form.
    TListBox* FDetailList = nullptr;
    TListBox* FMasterList = nullptr;
    TListBox* FJoinedList = nullptr;
};

// The reverse of SplitFieldNames: A and B give "A;B", and no names give an empty string, which is
// how a cleared link is written.
String JoinFieldNames(const std::vector<String>& Names) {
    String joined;
    for (const String& name : Names) joined += (joined.empty() ? "" : ";") + name;
    return joined;
}

}  // namespace

TDataSet* TFieldLinkProperty::GetDataSet() const { return As<TDataSet>(GetComponent(0)); }

void TFieldLinkProperty::GetFieldNames(TStrings* List) { GetDataSet()->GetFieldNames(List); }

void TFieldLinkProperty::GetMasterFieldNames(TStrings* List) {
    TDataSet* dataSet = GetDataSet();
    // The qualifier is needed because the inherited GetPropInfo member would hide the free
    // function. MasterSource is looked up by name at run time, so datasets without such a property
    // simply leave List as it was.
    PPropInfo masterSource = platform::GetPropInfo(dataSet, "MasterSource");
    if (masterSource == nullptr || masterSource->PropType->Kind != tkClass) return;
    TObject* source = GetObjectProp(dataSet, masterSource);
    if (Is<TDataSource>(source) && static_cast<TDataSource*>(source)->GetDataSet() != nullptr)
        static_cast<TDataSource*>(source)->GetDataSet()->GetFieldNames(List);
}

// FChanged turns true only after both setters have returned; a cancelled dialog or a setter that
// raises leaves it false.
void TFieldLinkProperty::Edit() {
    FChanged = false;
    TFieldLinkDesigner designer(this);
    if (!designer.Execute()) return;
    SetIndexFieldNames(JoinFieldNames(designer.GetDetails()));
    SetMasterFields(JoinFieldNames(designer.GetMasters()));
    FChanged = true;
    Modified();
}

}  // namespace platform
