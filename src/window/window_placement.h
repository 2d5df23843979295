#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <optional>

class QWidget;

namespace quibbet {

// Where the editor window opens: where the person left it, while that frame
// still lies inside a screen's free area, else the default frame around
// where the window system first put it (EditorLayout::defaultWindowFrame).
// Frames include the title bar. The frame is set once the window is on
// screen, when the window system has placed it and its decorations are
// known; it is stored each time the window hides and when the program ends.
// On Wayland, where a program cannot place its windows, only the size is
// kept.
class WindowPlacement : public QObject {
    Q_OBJECT

public:
    static inline const QString frameKey = QStringLiteral("editorWindow/frame");

    // The frame for a window placed at `placed`, on a screen whose free area
    // is `available` (absent: no screen); `saved` when it lies inside one of
    // `screens`' free areas.
    static QRect chooseFrame(const std::optional<QRect>& saved, const QRect& placed,
                             const std::optional<QRect>& available, const QList<QRect>& screens);

    // Follows `window`, as its child.
    explicit WindowPlacement(QWidget* window);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void remember() const;

    QWidget* window_;
    bool placed_ = false;
};

} // namespace quibbet
