/*
 * Implements one key-value interface twice: over QSettings, synced after each change, and over a
 * map that lives in memory. Both return an invalid QVariant for an absent key.
 */
#include "platform/settings_store.h"

#include <QSettings>

namespace quibbet {

SystemSettingsStore::SystemSettingsStore()
    : settings_(std::make_unique<QSettings>(QStringLiteral("Quibbet"), QStringLiteral("Quibbet"))) {
}

SystemSettingsStore::SystemSettingsStore(const QString& iniFilePath)
    : settings_(std::make_unique<QSettings>(iniFilePath, QSettings::IniFormat)) {}

// Defined here because destroying the unique_ptr needs the complete QSettings type, which the
// header only forward-declares.
SystemSettingsStore::~SystemSettingsStore() = default;

QVariant SystemSettingsStore::value(const QString& key) const {
    return settings_->value(key);
}

void SystemSettingsStore::setValue(const QString& key, const QVariant& value) {
    settings_->setValue(key, value);
    // Written through at once so a crash right after a choice does not lose it.
    settings_->sync();
}

void SystemSettingsStore::remove(const QString& key) {
    settings_->remove(key);
    settings_->sync();
}

QVariant InMemorySettingsStore::value(const QString& key) const {
    // Looked up with find() because operator[] would insert missing keys and is not available on a
    // const map.
    auto found = values_.find(key);
    return found == values_.end() ? QVariant() : found->second;
}

void InMemorySettingsStore::setValue(const QString& key, const QVariant& value) {
    values_[key] = value;
}

void InMemorySettingsStore::remove(const QString& key) {
    values_.erase(key);
}

} // namespace quibbet
