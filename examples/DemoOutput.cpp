/*
 * Prints headings, dataset rows and file excerpts to standard output for the demo. PrintTable
 * picks the fields, fixes a width for each and walks the rows, with Padded keeping the columns
 * aligned by counting UTF-8 characters instead of bytes.
 */
#include "DemoOutput.h"

#include <algorithm>
#include <iostream>

#include "lumo/platform/db/Fields.h"
#include "lumo/platform/rtl/StringLists.h"

using namespace platform;

namespace demo {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a character.
bool IsLeadByte(char Byte) { return (static_cast<unsigned char>(Byte) & 0xC0) != 0x80; }

std::size_t CharCount(const String& Text) { return std::count_if(Text.begin(), Text.end(), IsLeadByte); }

// Text cut or filled with spaces to Width characters; a character of several bytes is never split.
String Padded(const String& Text, std::size_t Width) {
    std::size_t chars = 0, end = 0;
    // Stops at the lead byte of character Width + 1. For "Zoë!" and Width 3 that is byte 4, so
    // both bytes of ë are kept.
    for (; end < Text.size(); ++end)
        if (IsLeadByte(Text[end]) && chars++ == Width) break;
    String cut = Text.substr(0, end);
    return cut + String(Width - std::min(Width, CharCount(cut)), ' ');
}

std::vector<TField*> ShownFields(TDataSet* DataSet, const std::vector<String>& FieldNames) {
    std::vector<TField*> fields;
    if (!FieldNames.empty()) {
        // Named fields keep the caller's order and are shown even when invisible.
        for (const String& name : FieldNames) fields.push_back(DataSet->FieldByName(name));
        return fields;
    }
    for (TField* field : *DataSet->GetFields())
        if (field->GetVisible()) fields.push_back(field);
    return fields;
}

}  // namespace

void Say(const String& Text) { std::cout << "\n== " << Text << "\n"; }

void PrintTable(TDataSet* DataSet, const std::vector<String>& FieldNames) {
    // Taken before the loop below moves the cursor.
    TBookmark position = DataSet->GetBookmark();
    std::vector<TField*> fields = ShownFields(DataSet, FieldNames);
    std::vector<std::size_t> widths;
    String header, rule;
    for (TField* field : fields) {
        // The display width is capped at 24, but a longer heading wins: a width of 255 gives 24,
        // and a width of 1 under the heading "Price" gives 5.
        widths.push_back(std::max<std::size_t>(CharCount(field->GetDisplayName()), std::min(field->GetDisplayWidth(), 24)));
        header += Padded(field->GetDisplayName(), widths.back()) + "  ";
        rule += String(widths.back(), '-') + "  ";
    }
    std::cout << header << "\n" << rule << "\n";
    Integer rows = 0;
    DataSet->DisableControls();
    // Runs on leaving the function, so after the cursor is put back, and also when reading a row
    // raises.
    TFinally enable([&] { DataSet->EnableControls(); });
    for (DataSet->First(); !DataSet->GetEof(); DataSet->Next(), ++rows) {
        for (std::size_t column = 0; column < fields.size(); ++column)
            std::cout << Padded(fields[column]->GetDisplayText(), widths[column]) << "  ";
        std::cout << "\n";
    }
    // Without a usable bookmark the cursor stays at the end.
    if (!position.empty() && DataSet->BookmarkValid(position)) DataSet->GotoBookmark(position);
    std::cout << "(" << rows << " rows)\n";
}

void PrintFile(const String& Path, Integer MaxLines) {
    auto lines = MakeOwned<TStringList>();
    lines->LoadFromFile(Path);
    std::cout << "--- " << Path << " (" << lines->GetCount() << " lines)\n";
    for (Integer i = 0; i < lines->GetCount() && i < MaxLines; ++i) std::cout << "    " << lines->GetStrings(i) << "\n";
    if (lines->GetCount() > MaxLines) std::cout << "    ...\n";
}

}  // namespace demo
