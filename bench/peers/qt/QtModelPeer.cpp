// The Qt peer of LumoDataSetBench's scroll: objects with four Q_PROPERTYs shown through a
// QAbstractTableModel that reads each cell through data(), the way a C++ program shows its own
// objects in a table. Prints "Baseline/DataSetScrollRead/<count>/QtModel <nanoseconds>".
#include <QAbstractTableModel>
#include <QDateTime>
#include <QMetaProperty>
#include <QObject>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

class Item : public QObject {
    Q_OBJECT
    Q_PROPERTY(int id READ id WRITE setId)
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(double amount READ amount WRITE setAmount)
    Q_PROPERTY(QDateTime day READ day WRITE setDay)
public:
    int id() const { return m_id; }
    void setId(int v) { m_id = v; }
    QString name() const { return m_name; }
    void setName(const QString& v) { m_name = v; }
    double amount() const { return m_amount; }
    void setAmount(double v) { m_amount = v; }
    QDateTime day() const { return m_day; }
    void setDay(const QDateTime& v) { m_day = v; }

private:
    int m_id = 0;
    QString m_name;
    double m_amount = 0;
    QDateTime m_day;
};

// One row per object, one column per property, read through the object's meta-object.
class ItemModel : public QAbstractTableModel {
public:
    explicit ItemModel(const std::vector<std::unique_ptr<Item>>& items) : m_items(items) {
        const QMetaObject* meta = &Item::staticMetaObject;
        for (const char* name : {"id", "name", "amount", "day"})
            m_columns.push_back(meta->property(meta->indexOfProperty(name)));
    }
    int rowCount(const QModelIndex& = QModelIndex()) const override { return static_cast<int>(m_items.size()); }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return static_cast<int>(m_columns.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || role != Qt::DisplayRole) return {};
        return m_columns[static_cast<std::size_t>(index.column())].read(m_items[static_cast<std::size_t>(index.row())].get());
    }

private:
    const std::vector<std::unique_ptr<Item>>& m_items;
    std::vector<QMetaProperty> m_columns;
};

int main() {
    for (int count : {100000, 1000000}) {
        std::vector<std::unique_ptr<Item>> items;
        QDateTime base(QDate(2023, 3, 15), QTime(0, 0), Qt::UTC);  // no time-zone work in the loop
        for (int i = 0; i < count; ++i) {
            auto item = std::make_unique<Item>();
            item->setId(i);
            item->setName(QStringLiteral("Name %1").arg(i));
            item->setAmount(i * 0.5);
            item->setDay(base.addDays(i % 1000));
            items.push_back(std::move(item));
        }
        ItemModel model(items);
        double best = 1e300;
        for (int run = 0; run < 5; ++run) {
            auto start = std::chrono::steady_clock::now();
            double sum = 0;
            for (int row = 0; row < model.rowCount(); ++row) {
                sum += model.data(model.index(row, 0), Qt::DisplayRole).toInt();
                sum += model.data(model.index(row, 1), Qt::DisplayRole).toString().size();
                sum += model.data(model.index(row, 2), Qt::DisplayRole).toDouble();
                sum += static_cast<double>(model.data(model.index(row, 3), Qt::DisplayRole).toDateTime().toSecsSinceEpoch());
            }
            auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
            if (sum == -1) std::puts("");
            best = std::min(best, ns);
        }
        std::printf("Baseline/DataSetScrollRead/%d/QtModel %.0f\n", count, best);
    }
}

#include "QtModelPeer.moc"
