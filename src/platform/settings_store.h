#pragma once

#include <QString>
#include <QVariant>

#include <map>
#include <memory>

class QSettings;

namespace quibbet {

// The small key-value store that stands in for the user-defaults database.
// Values are QVariants so bytes stay bytes and text stays text; an absent key
// reads as an invalid QVariant.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QVariant value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;
};

// The application's persistent store: QSettings under the organisation and
// application name "Quibbet" (or an explicit file, for tools and tests).
class SystemSettingsStore final : public SettingsStore {
public:
    SystemSettingsStore();
    explicit SystemSettingsStore(const QString& iniFilePath);
    ~SystemSettingsStore() override;

    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;

private:
    std::unique_ptr<QSettings> settings_;
};

// A store that lives only as long as the object; for tests.
class InMemorySettingsStore final : public SettingsStore {
public:
    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;

private:
    std::map<QString, QVariant> values_;
};

} // namespace quibbet
