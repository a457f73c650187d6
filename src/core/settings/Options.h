#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace vestra {

enum TOptionType { otInteger = 0, otOnOff = 1, otText = 2, otDouble = 3, otFloat = 4 };

struct TOptionEntry {
    QString Key;
    TOptionType Type = otInteger;
    void* Variable = nullptr;  // bound program variable, not owned
    QString Default;
};

// The typed key=value settings file. Registered variables are filled by
// Load and written back by Save; lines the store does not know survive
// a load/save cycle in their places.
class TOptions {
public:
    static constexpr int Capacity = 100;

    void Add(const QString& key, TOptionType type, const QString& defaultText, void* variable);

    // Fills every bound variable. Returns the problems worth telling the
    // operator about (values that had to be replaced), one text each.
    QStringList Load();

    // Writes every bound variable. Replaces the file atomically; on failure
    // returns false with the reason in *error and leaves the old file intact.
    bool Save(QString* error);

    QString FileName;
    QStringList Lines;
    int Count = 0;
    const TOptionEntry& Entry(int i) const { return Entries[i]; }

private:
    int IndexOfKey(const QString& key) const;
    QString ValueOf(const QString& key) const;
    void AssignValue(const QString& key, const QString& text);

    std::array<TOptionEntry, Capacity> Entries;
};

}  // namespace vestra
