#pragma once

#include "ui/soft_shadow.h"

#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class QToolButton;

namespace quibbet {

class EditorModel;

// The status message in the window's bottom-right corner: it rises in with
// a fade while the model has a status message, and the message is cleared
// three seconds after it last changed. The toast confirming a clear of the
// canvas carries "Undo" and stays for as long as the clear can be undone.
class StatusToast : public QWidget {
    Q_OBJECT

public:
    static constexpr int visibleMilliseconds = 3000;
    static constexpr int edgeDistance = 18;

    explicit StatusToast(EditorModel* model, QWidget* parent);

    QString text() const { return text_; }
    // The "Undo" button, shown while a clear can be undone.
    QToolButton* undoButton() const { return undo_; }
    // How far in the toast has come, 0 (gone) to 1 (fully shown).
    double presence() const { return presence_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EditorModel* model_;
    QString text_;
    double presence_ = 0;
    QTimer expiry_;
    QVariantAnimation motion_;
    SoftShadow shadow_;
    QToolButton* undo_;

    void follow(const std::optional<QString>& message);
    bool offersUndo() const;
    void place();
};

} // namespace quibbet
