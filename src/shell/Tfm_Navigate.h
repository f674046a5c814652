#pragma once
#include "frameworks/Tfm_BaseForm.h"

#include <QHash>

class QStackedWidget;
class QToolButton;

namespace lnjxc {

class Tfm_Main;

// The navigation desktop: large buttons and query links grouped by area, always
// open as a maximised child window of the main window. Each entry checks the
// operator's right when clicked and runs the main window's action.
class Tfm_Navigate : public Tfm_BaseForm {
    Q_OBJECT
public:
    Tfm_Navigate(AppContext& ctx, Tfm_Main* main, QWidget* parent = nullptr);

    // Shows page `page` ("CG", "XS", "KC", "ZW", "XT") in both notebooks.
    void showPage(const QString& page);
    QString currentPage() const;
    // Clicks the entry with this caption on the current page (tests and keyboard use).
    bool clickEntry(const QString& caption);
    // Buttons and links follow the availability of the main window's action they
    // run, as the menu does: one whose form is not part of the program is
    // disabled. The operator's right is asked at the click.
    void refreshEntries();

    void FormShow() override;
    // The desktop's background: the colour number 16642783, a Windows colour value
    // (blue in the high byte, red in the low byte).
    static QColor backgroundColor();
    static QColor fromWindowsColor(quint32 value);

public slots:
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void runEntry(const QString& right, const QString& action);
    void exitProgram();

    Tfm_Main* main_;
    QStackedWidget* nb_YW = nullptr;
    QStackedWidget* nb_CX = nullptr;
    QHash<QString, QToolButton*> pageButtons_;
    QHash<QString, int> pageIndex_;
};

}  // namespace lnjxc
