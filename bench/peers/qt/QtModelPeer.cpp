// The Qt peer of LumoDataSetBench's scroll: objects with the four properties of the benchmark rows
// (bench/BenchRows.h) shown through a QAbstractTableModel that reads each cell through data(), the
// way a C++ program shows its own objects in a table. Usage: QtModelPeer ROWS...; prints
// "DataSetScrollRead/<rows>/QtModel <nanoseconds>", one wall-clock run of each.
#include <QAbstractTableModel>
#include <QDate>
#include <QMetaProperty>
#include <QObject>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <vector>

// The model finds these properties by their names at run time, so renaming one here means renaming
// it in ItemModel's constructor too. Q_OBJECT in a .cpp file is also why the generated .moc file
// is included at the end.
class Item : public QObject {
    Q_OBJECT
    Q_PROPERTY(int id READ id WRITE setId)
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(double amount READ amount WRITE setAmount)
    Q_PROPERTY(QDate birthDate READ birthDate WRITE setBirthDate)
public:
    int id() const { return m_id; }
    void setId(int v) { m_id = v; }
    QString name() const { return m_name; }
    void setName(const QString& v) { m_name = v; }
    double amount() const { return m_amount; }
    void setAmount(double v) { m_amount = v; }
    QDate birthDate() const { return m_birthDate; }
    void setBirthDate(const QDate& v) { m_birthDate = v; }

private:
    int m_id = 0;
    QString m_name;
    double m_amount = 0;
    QDate m_birthDate;
};

// One row per object, one column per property, read through the object's meta-object.
class ItemModel : public QAbstractTableModel {
public:
    // Only a reference to the vector is kept, so it must outlive the model.
    explicit ItemModel(const std::vector<std::unique_ptr<Item>>& items) : m_items(items) {
        const QMetaObject* meta = &Item::staticMetaObject;
        // This order fixes the column numbers that main reads: 0 id, 1 name, 2 amount, 3
        // birthDate. An unknown name gives an invalid property that reads as an empty QVariant,
        // without an error.
        for (const char* name : {"id", "name", "amount", "birthDate"})
            m_columns.push_back(meta->property(meta->indexOfProperty(name)));
    }
    int rowCount(const QModelIndex& = QModelIndex()) const override { return static_cast<int>(m_items.size()); }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return static_cast<int>(m_columns.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        // Any role but the display role gets an empty QVariant.
        if (!index.isValid() || role != Qt::DisplayRole) return {};
        // The getter is reached through the meta-object and its result is wrapped in a QVariant;
        // this is the cost per cell that the program measures.
        return m_columns[static_cast<std::size_t>(index.column())].read(m_items[static_cast<std::size_t>(index.row())].get());
    }

private:
    const std::vector<std::unique_ptr<Item>>& m_items;
    std::vector<QMetaProperty> m_columns;
};

// The keys 0..Count-1 in the benchmark's shuffled order.
std::vector<int> ShuffledKeys(int Count) {
    std::vector<int> keys(static_cast<std::size_t>(Count));
    for (int i = 0; i < Count; ++i) keys[static_cast<std::size_t>(i)] = i;
    // The fixed start value gives the same order on every run. It must not be zero, because the
    // xor and shift steps below would then yield zero forever.
    std::uint64_t seed = 88172645463325252ull;
    // A Fisher-Yates shuffle from the end: position i is swapped with one in 0..i, which the
    // modulo by i + 1 guarantees. With a Count of 0 or 1 nothing is swapped.
    for (int i = Count - 1; i >= 1; --i) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        std::swap(keys[static_cast<std::size_t>(i)], keys[seed % static_cast<std::uint64_t>(i + 1)]);
    }
    return keys;
}

int main(int argc, char** argv) {
    for (int a = 1; a < argc; ++a) {
        // Text that is not a number becomes 0, which gives a result line for an empty model.
        const int count = std::atoi(argv[a]);
        std::vector<std::unique_ptr<Item>> items;
        const QDate firstDay(1950, 1, 1);
        for (int key : ShuffledKeys(count)) {
            auto item = std::make_unique<Item>();
            item->setId(key);
            item->setName(QStringLiteral("Name%1").arg(key));
            // Key 123456 gives 23456 / 100 = 234.56, so amounts stay within 0 and 999.99.
            item->setAmount((key % 100000) / 100.0);
            // Key 20001 gives day 1, that is 2 January 1950; the dates repeat after 20000 keys.
            item->setBirthDate(firstDay.addDays(key % 20000));
            items.push_back(std::move(item));
        }
        ItemModel model(items);
        // Objects and model are complete by now, so only the reading is timed.
        auto start = std::chrono::steady_clock::now();
        double sum = 0;
        for (int row = 0; row < model.rowCount(); ++row) {
            sum += model.data(model.index(row, 0), Qt::DisplayRole).toInt();
            sum += static_cast<double>(model.data(model.index(row, 1), Qt::DisplayRole).toString().size());
            sum += model.data(model.index(row, 2), Qt::DisplayRole).toDouble();
            sum += static_cast<double>(model.data(model.index(row, 3), Qt::DisplayRole).toDate().toJulianDay());
        }
        auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        // Every term of the sum is zero or more, so this never prints. It makes the sum a used
        // value, which keeps the compiler from dropping the loop.
        if (sum == -1) std::puts("");
        std::printf("DataSetScrollRead/%d/QtModel %.0f\n", count, ns);
        // Lets a program reading through a pipe see each result before the next count starts.
        std::fflush(stdout);
    }
}

#include "QtModelPeer.moc"
