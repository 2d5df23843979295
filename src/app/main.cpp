#include "app/editor_window.h"
#include "editor/dialog_editor_prompts.h"
#include "editor/editor_model.h"
#include "performance/performance_telemetry.h"
#include "platform/local_paths.h"
#include "stickers/sticker_catalog.h"

#include <QApplication>
#include <QTimer>

#include <memory>

using namespace quibbet;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quibbet"));
    QApplication::setApplicationName(QStringLiteral("Quibbet"));

    auto prompts = std::make_shared<DialogEditorPrompts>();
    EditorServices services;
    services.prompts = prompts;
    EditorModel model(std::move(services));

    EditorWindow window(model);
    prompts->setParentWindow(&window);
    window.show();
    // Decode the sticker artwork once the window is up and the loop is idle,
    // so the first sticker command does not wait for it.
    QTimer::singleShot(0, &app, [] { StickerCatalog::warmUp(); });
    // The local performance log and the stall monitor run for every launch.
    PerformanceTelemetry::shared().start();

    // A file handed over on the command line opens as soon as the window shows.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        model.openImage(LocalPaths::absolute(arguments.at(1)));
    }
    return QApplication::exec();
}
