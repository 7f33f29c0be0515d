#pragma once

#include "controls/VendrelWindow.h"

#include <QPointer>

#include <memory>

class QTextEdit;
class QuestionImporter;
class create2;
class importAddCtr;
class importStartCtr;
class vdrQuiz;

// The question import wizard: a plain-text or RTF file of questions, opened or
// dropped into the text area, prepared there step by step and turned into
// questions of the chosen kind at the end of the current quiz. Not modal; each
// use of the editor's File > Import opens another one. Closing it after a
// successful import hands the questions to the editor as "Finish" does, and it
// closes when its editor closes.
class importStartScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // Makes a new import window for the open editor and shows it (not modally).
    static importStartScrn *openImport();
    ~importStartScrn() override;

    // The mark shown at every line end at step 3.
    static QString lineEndMark();
    // The line end of text: the text area's own ("\n"), LF, CR LF or CR, the first
    // that occurs; empty when the text has no line end at all.
    static QString findLineEnd(const QString &text);

    bool prohibitSelChg = false;
    quint8 curSelQType = 0;
    QString myEOL;

    QTextEdit *mainTA() const;
    importStartCtr *myImportStartCtr() const;
    importAddCtr *myImportAddCtr() const;

    // Reads a plain-text or RTF file into the text area and shows the steps pane;
    // a file that cannot be read (after a message) changes nothing.
    void HndlOpeningFile(const QString &path);
    // Turns the text area's text into questions of the current quiz; on success
    // the steps pane shows its success text and "Finish".
    void importLoop();
    // True once an import of this window has succeeded.
    bool hasImported() const { return m_imported; }

protected:
    void closed() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void mainTA_DropObject(const QString &path);
    void myImportStartCtr_cancelSelected();
    void myImportStartCtr_openSelected();
    void myImportAddCtr_importClicked();
    void myImportAddCtr_addInvisibles();
    void myImportAddCtr_removeInvisibles();
    void myImportAddCtr_typeSelected(quint8 row);
    void myImportAddCtr_finished();

private:
    explicit importStartScrn(create2 *editor);
    // The editor takes over the imported questions: the quiz from its first
    // question, the give range up to the last one, and the quiz marked changed.
    void finishImport();
    // Makes text the area's whole text, without any style of what it held.
    void setPlainText(const QString &text);

    QPointer<create2> m_editor;
    std::shared_ptr<vdrQuiz> m_quiz; // the quiz m_importer adds to
    std::unique_ptr<QuestionImporter> m_importer;
    bool m_imported = false;
    bool m_finished = false;
};
