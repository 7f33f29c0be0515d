#include "exchange/importStartCtr.h"

#include "exchange/ImportPaneParts.h"
#include "platform/widgets/ControlTable.h"

#include <QLabel>
#include <QPushButton>

importStartCtr::importStartCtr(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("myImportStartCtr"));
    setFocusPolicy(Qt::NoFocus);
    resize(650, 140);
    m_controls = new ControlTable(this, QSize(650, 140));
    m_controls->build({
        {"Label1", ImportPaneParts::label, QRect(170, 6, 360, 20), Lock::TopLeft,
         QStringLiteral("To Begin Importing Test Questions and Answers...")},
        {"Label2", ImportPaneParts::label, QRect(40, 40, 542, 20), Lock::TopLeft,
         QStringLiteral("Drag and drop a Plain Text or RTF formatted file on the field below. --OR--")},
        {"OpenBtn", ImportPaneParts::button, QRect(40, 70, 80, 20), Lock::TopLeft, QStringLiteral("Open")},
        {"Label3", ImportPaneParts::label, QRect(128, 70, 402, 20), Lock::TopLeft,
         QStringLiteral("a Plain Text or RTF file from your hard drive. --OR--")},
        {"cancelBtn", ImportPaneParts::button, QRect(40, 100, 80, 20), Lock::TopLeft, QStringLiteral("Cancel")},
        {"Label4", ImportPaneParts::label, QRect(129, 100, 318, 20), Lock::TopLeft,
         QStringLiteral("the operation and close this Screen.")},
    });
    Label1()->setAlignment(Qt::AlignCenter);
    QPalette purple = Label1()->palette();
    purple.setColor(QPalette::WindowText, ImportPaneParts::headingColour());
    Label1()->setPalette(purple);
    for (QLabel *l : {Label2(), Label3(), Label4()}) {
        QPalette black = l->palette();
        black.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(black);
    }
    connect(OpenBtn(), &QPushButton::clicked, this, &importStartCtr::openSelected);
    connect(cancelBtn(), &QPushButton::clicked, this, &importStartCtr::cancelSelected);
}

QLabel *importStartCtr::Label1() const
{
    return m_controls->require<QLabel>(QStringLiteral("Label1"));
}
QLabel *importStartCtr::Label2() const
{
    return m_controls->require<QLabel>(QStringLiteral("Label2"));
}
QPushButton *importStartCtr::OpenBtn() const
{
    return m_controls->require<QPushButton>(QStringLiteral("OpenBtn"));
}
QLabel *importStartCtr::Label3() const
{
    return m_controls->require<QLabel>(QStringLiteral("Label3"));
}
QPushButton *importStartCtr::cancelBtn() const
{
    return m_controls->require<QPushButton>(QStringLiteral("cancelBtn"));
}
QLabel *importStartCtr::Label4() const
{
    return m_controls->require<QLabel>(QStringLiteral("Label4"));
}
