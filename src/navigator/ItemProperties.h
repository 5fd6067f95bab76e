#pragma once

#include "common/ReleasePtr.h"
#include "dataexchange/IProperties.h"
#include "dataexchange/WProperties.h"
#include "libs/toolwell/Formats.h"

#include <QString>

// Property-set helpers shared by the data source's files.
namespace ItemProperties {

using PropertiesPtr = ReleasePtr<DataExchange::IProperties>;

inline PropertiesPtr NewProperties() {
    return PropertiesPtr(DataExchange::CreateProperties());
}

inline PropertiesPtr OneProperty(const QString& name, const QString& value) {
    PropertiesPtr set = NewProperties();
    set->SetProperty(name, value);
    return set;
}

// The property's text; null when the set does not hold it.
inline QString Property(DataExchange::IProperties* properties, const QString& name) {
    QString value;
    UnicodeStringPtr sink(&value);
    if (properties == nullptr || properties->GetProperty(name, &sink) != S_OK)
        return {};
    return value;
}

// A "dateaccessed" text in seconds since 1970; 0 when it is not a time.
inline std::int64_t AccessedTime(const QString& text) {
    std::int64_t time = 0;
    if (FAILED(ParseTime(&time, text)))
        return 0;
    return time;
}

} // namespace ItemProperties
