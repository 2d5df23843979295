// Saves canvases into one folder as fast as it can, for the test that runs two
// of these at once. Usage: save_helper <folder> <tag> <rounds> <go-file>
// Prints "saved <path>|<path>" or "failed <description>" per round.
#include "output/canvas_export.h"
#include "output/canvas_save_failure.h"

#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 5)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QByteArray tag(argv[2]);
    const int rounds = QByteArray(argv[3]).toInt();
    const QString go = QString::fromLocal8Bit(argv[4]);

    // Both processes wait for the same signal so their saves overlap.
    while (!QFileInfo::exists(go))
        std::this_thread::yield();

    const QByteArray png = tag + QByteArray(256 * 1024, '.');
    for (int round = 0; round < rounds; ++round) {
        const QString base =
            QStringLiteral("quibbet_2026-01-01--00-00_canvas-") + QString::number(round / 4);
        try {
            const QStringList written =
                quibbet::CanvasExport::save(png, QString::fromUtf8(tag + " note"), folder, base);
            std::printf("saved %s\n", written.join(QLatin1Char('|')).toUtf8().constData());
        } catch (const quibbet::CanvasSaveFailure& failure) {
            std::printf("failed %s\n", failure.errorDescription().toUtf8().constData());
        }
    }
    return 0;
}
