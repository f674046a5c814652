#pragma once
// The customer's earlier tickets, newest intake first, to copy the customer's
// and the appliance's data from: a double click or Enter chooses the row.
#include "frameworks/Tfm_BaseForm.h"

namespace lnjxc {
class TDataGrid;
}

namespace lnjxc::service {

class Tfm_SelectJJ : public Tfm_BaseForm {
    Q_OBJECT
public:
    explicit Tfm_SelectJJ(AppContext& ctx, QWidget* parent = nullptr);

    // Set by the opener: the column matched ("CusName" exactly, "Phone" containing) and its value.
    QString LookupField;
    QString LookupValue;

    TDataGrid* grid() const { return gd_List; }
    // The chosen ticket's AutoID (0: none).
    qint64 chosenId() const;
    void LoadList();
    void FormShow() override;

    // Row colours: accepted blue (2, 2, 255), dispatched purple (174, 0, 174), completed plain.
    static QColor styleBlue() { return QColor(2, 2, 255); }

    // Closing keeps a column layout the operator changed.
    void done(int r) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void saveLayout();
    TDataGrid* gd_List;
    bool shown_ = false;
    bool layoutChanged_ = false;
    int columnCount_ = 0;
};

}  // namespace lnjxc::service
