#pragma once

#include <QAbstractButton>

namespace korva {

// The flat toolbar button of the module's windows: glyph above a bold navy
// caption, a raised edge only under the mouse and a sunken one while pressed.
// Like the original speed buttons it never takes the keyboard focus, so
// clicking it leaves the focused field where it was; the caption's "&"
// letter is its accelerator (Alt+letter).
class TSpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget* parent = nullptr, QSize size = QSize(65, 26));

    QSize sizeHint() const override { return size_; }
    QSize minimumSizeHint() const override { return size_; }

    // The caption font of every toolbar: bold, 8 pt, the original face when installed.
    static QFont captionFont();
    static QColor captionColor() { return QColor(0, 0, 128); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QSize size_;
    bool hovered_ = false;
};

} // namespace korva
