#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// The page-size and margins dialog of the printed document: one of three paper
// sizes and the four margins in inches. Apply (also Return and Escape) accepts
// values that leave at least an inch of text each way, else it beeps and stays;
// Cancel and the close box change nothing.
class DocumentMarginsWindow : public QDialog
{
    Q_OBJECT
public:
    struct PageSize
    {
        const char *caption;
        double width;
        double height;
    };
    // The paper sizes of the menu, in its order.
    static const QList<PageSize> &pageSizes();

    DocumentMarginsWindow(double left, double right, double top, double bottom, int pageSize,
                          QWidget *parent = nullptr);

    // The fields read as numbers in the locale's notation (anything else reads as 0) and the menu's row.
    void getMargins(double &left, double &right, double &top, double &bottom, int &pageSize) const;
    // True only when Apply closed the dialog with valid values.
    bool getResult() const { return m_result; }

    QLineEdit *field(const char *name) const;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void selectPageSize(int row);
    bool verifyFields() const;
    void ApplyButton_Action();
    void CancelButton_Action();

    QComboBox *m_menu;
    QLineEdit *m_left, *m_right, *m_top, *m_bottom;
    QPushButton *m_apply, *m_cancel;
    double m_pageWidth = 8.5;
    double m_pageHeight = 11;
    bool m_result = false;
};
