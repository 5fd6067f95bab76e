#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QList>
#include <QString>

class CMessageBroker;

// One answer of Search on the bus: (itemid, title).
struct BusSearchHit {
    QString itemId;
    QString title;
};
Q_DECLARE_METATYPE(BusSearchHit)
QDBusArgument& operator<<(QDBusArgument& argument, const BusSearchHit& hit);
const QDBusArgument& operator>>(const QDBusArgument& argument, BusSearchHit& hit);

// The navigator's own requests on the broker's object.
class NavigatorAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.brindle.QuillmarkAmbrel.Navigator")
public:
    explicit NavigatorAdaptor(CMessageBroker* broker);

public Q_SLOTS:
    void NewNote();
    // At most 100 items whose title or text hold the query's words, in the order the window's
    // result list shows them; deleted items are left out.
    QList<BusSearchHit> Search(const QString& query);

private:
    CMessageBroker* m_broker;
};
