#pragma once
#include <QMainWindow>

class QMdiArea;
class QLabel;

namespace lnjxc {

// The main window: parent of the list and query windows, main menu, status bar.
class Tfm_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Tfm_Main(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return mdi_; }
    // Status bar panels 0..4.
    QLabel* statusPanel(int i) const { return i >= 0 && i < 5 ? panels_[i] : nullptr; }
    // Fills the panels from the login values.
    void fillStatusBar();

private:
    QMdiArea* mdi_ = nullptr;
    QLabel* panels_[5] = {};
};

}  // namespace lnjxc
