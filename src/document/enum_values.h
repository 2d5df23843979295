#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <string_view>

namespace quibbet {

// Each enumeration of the document carries raw text values (its case names, or
// wire tokens). A specialisation lists the cases in declaration order with
// their raw values; the functions below work on any of them.
template <class E> struct EnumValues;

template <class E> constexpr auto allCases() {
    std::array<E, EnumValues<E>::entries.size()> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cases[i] = EnumValues<E>::entries[i].first;
    }
    return cases;
}

template <class E> QString rawValue(E value) {
    for (const auto& [candidate, raw] : EnumValues<E>::entries) {
        if (candidate == value) {
            return QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size()));
        }
    }
    return {};
}

// The case whose raw value equals the text exactly (case-sensitive).
template <class E> std::optional<E> fromRawValue(QStringView text) {
    for (const auto& [candidate, raw] : EnumValues<E>::entries) {
        if (text == QLatin1StringView(raw.data(), static_cast<qsizetype>(raw.size()))) {
            return candidate;
        }
    }
    return std::nullopt;
}

// The raw value with its first letter upper-cased ("dashed" -> "Dashed").
QString capitalisedRawValue(const QString& raw);

} // namespace quibbet
