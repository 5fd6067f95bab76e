/*
 * Puts the broker's NewNote and Search on the bus by passing each call on to the broker. Each
 * search hit is sent as a structure of two strings.
 */
#include "libs/toolwell/NavigatorAdaptor.h"

#include "libs/toolwell/CMessageBroker.h"

NavigatorAdaptor::NavigatorAdaptor(CMessageBroker* broker)
    : QDBusAbstractAdaptor(broker), m_broker(broker) {}

void NavigatorAdaptor::NewNote() {
    m_broker->NewNote();
}

QList<BusSearchHit> NavigatorAdaptor::Search(const QString& query) {
    return m_broker->Search(query);
}

QDBusArgument& operator<<(QDBusArgument& argument, const BusSearchHit& hit) {
    argument.beginStructure();
    argument << hit.itemId << hit.title;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, BusSearchHit& hit) {
    argument.beginStructure();
    // Reads the fields in the order operator<< writes them; changing the order on one side only
    // breaks decoding.
    argument >> hit.itemId >> hit.title;
    argument.endStructure();
    return argument;
}
