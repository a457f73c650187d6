#include "core/settings/Options.h"
#include "core/settings/Settings.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// Loading and saving the settings file happens once per run; this keeps an
// eye on it staying trivially cheap as keys are added.
static void BM_SettingsLoadSave(benchmark::State& state)
{
    QTemporaryDir dir;
    vestra::Settings settings;
    vestra::TOptions options;
    vestra::RegisterSettings(options, settings);
    options.FileName = dir.filePath(QStringLiteral("vestra.ini"));
    for (auto _ : state) {
        options.Load();
        QString error;
        benchmark::DoNotOptimize(options.Save(&error));
    }
}
BENCHMARK(BM_SettingsLoadSave);
