/*
 * Builds the quiz editor's bar from a table and keeps one Open Recent list for all bars alive. The
 * names, the handler and the list of bars sit in a single shared Recents. Each bar joins on
 * construction and leaves on destruction; setRecentFiles stores the new names, then refills and
 * re-enables the submenu of each joined bar. A chosen entry reads the shared handler at that
 * moment and passes it the unescaped name.
 */
#include "controls/menus/CreateMenu.h"

#include <QAction>
#include <QMenu>

namespace {

// What every CreateMenu shows under Open Recent, whichever window holds it.
struct Recents
{
    QStringList names;
    std::function<void(const QString &)> handler;
    // Not owned; the constructor adds a bar and the destructor takes it out, so no deleted bar is
    // refilled.
    QList<CreateMenu *> bars;
};

Recents &recents()
{
    static Recents r;
    return r;
}

} // namespace

// Children of a submenu name the submenu as parent, as SetAsCorrectAns1 does with
// ControlSetAsCorrect, and have to follow it. The rows ending in false (FileQuit, EditLookUpWord)
// are disabled again at every full pass unless a slot on Event_EnableMenuItems enables them.
// EditDelete, unlike the EditClear of other bars, is not a name that a focused field answers by
// itself, so without a handler it is disabled by default.
const QList<MenuItemSpec> &CreateMenu::items()
{
    using enum MenuItemSpec::Role;
    static const QList<MenuItemSpec> rows = {
        {"FileMenu", "&File", "", TopMenu},
        {"FileClose", "Close", "Cmd+W", Plain, "FileMenu"},
        {"FileOpen", "Open", "Cmd+O", Plain, "FileMenu"},
        {"FileOpenRecent", "Open Recent", "", Submenu, "FileMenu"},
        {"FileAppendQuiz", "Append Quiz...", "Cmd+Shift+A", Plain, "FileMenu"},
        {"FileNewQuestion", "New Question", "Cmd+N", Plain, "FileMenu"},
        {"FileNewQuiz", "New Quiz", "Cmd+Shift+N", Plain, "FileMenu"},
        {"FileSave", "Save", "Cmd+S", Plain, "FileMenu"},
        {"FileSaveAs", "Save As...", "Cmd+Shift+S", Plain, "FileMenu"},
        {"FilePageSetup", "Page Setup...", "Cmd+Shift+P", Plain, "FileMenu"},
        {"FilePrint", "Print", "Cmd+P", Plain, "FileMenu"},
        {"FileImport", "Import...", "", Plain, "FileMenu"},
        {"FileExport", "Export...", "", Plain, "FileMenu"},
        {"FileQuit", "Quit", "Cmd+Q", Quit, "FileMenu", false},
        {"EditMenu", "&Edit", "", TopMenu},
        {"EditUndo", "&Undo", "Cmd+Z", Plain, "EditMenu"},
        {"UntitledMenu1", "-", "", Separator, "EditMenu"},
        {"EditCut", "Cu&t", "Cmd+X", Plain, "EditMenu"},
        {"EditCopy", "&Copy", "Cmd+C", Plain, "EditMenu"},
        {"EditCopyQuestion", "Copy Question", "Cmd+Shift+C", Plain, "EditMenu"},
        {"EditPaste", "&Paste", "Cmd+V", Plain, "EditMenu"},
        {"EditPasteQuestion", "Paste Question", "Cmd+Shift+V", Plain, "EditMenu"},
        {"EditDelete", "Delete", "Cmd+D", Plain, "EditMenu"},
        {"EditDuplicate", "Duplicate", "Cmd++", Plain, "EditMenu"},
        {"EditInsert", "Insert", "Cmd+Shift+I", Plain, "EditMenu"},
        {"EditClearAll", "Clear All", "Cmd+R", Plain, "EditMenu"},
        {"UntitledMenu0", "-", "", Separator, "EditMenu"},
        {"EditSelectAll", "Select &All", "Cmd+A", Plain, "EditMenu"},
        // Append Quiz already answers Cmd+Shift+A, and a chord two items share fires neither.
        {"EditSelectAllFields", "Select All Fields", "Cmd+Alt+A", Plain, "EditMenu"},
        {"UntitledSeparator", "-", "", Separator, "EditMenu"},
        {"EditFind", "Find", "Cmd+F", Plain, "EditMenu"},
        {"EditFindNext", "Find Next", "Cmd+G", Plain, "EditMenu"},
        {"EditCheckSpelling", "Check Spelling", "Cmd+;", Plain, "EditMenu"},
        {"EditLookUpWord", "Look Up Word", "Cmd+\\", Plain, "EditMenu", false},
        {"ControlMenu", "Control", "", TopMenu},
        {"ControlNext", "Next", "Cmd+>", Plain, "ControlMenu"},
        {"ControlPrevious", "Previous", "Cmd+<", Plain, "ControlMenu"},
        {"ControlTrueFalse", "True/False", "Cmd+T", Plain, "ControlMenu"},
        {"ControlSpeakItem", "Speak Item", "Cmd+K", Plain, "ControlMenu"},
        {"ControlShowSpecial", "Show Special Chars", "Cmd+'", Plain, "ControlMenu"},
        {"ControlSetAsCorrect", "Set As Correct", "", Submenu, "ControlMenu"},
        {"SetAsCorrectAns1", "Ans 1", "Cmd+1", Plain, "ControlSetAsCorrect"},
        {"SetAsCorrectAns2", "Ans 2", "Cmd+2", Plain, "ControlSetAsCorrect"},
        {"SetAsCorrectAns3", "Ans 3", "Cmd+3", Plain, "ControlSetAsCorrect"},
        {"SetAsCorrectAns4", "Ans 4", "Cmd+4", Plain, "ControlSetAsCorrect"},
        {"SetAsCorrectAns5", "Ans 5", "Cmd+5", Plain, "ControlSetAsCorrect"},
        {"SetAsCorrectAns6", "Ans 6", "Cmd+6", Plain, "ControlSetAsCorrect"},
        {"SetAsCorrectAns7", "Ans 7", "Cmd+7", Plain, "ControlSetAsCorrect"},
        {"ControlChangeCase", "Change Case", "", Submenu, "ControlMenu"},
        {"ChangeCaseUppercase", "Uppercase", "", Plain, "ControlChangeCase"},
        {"ChangeCaseLowercase", "Lowercase", "", Plain, "ControlChangeCase"},
        {"ChangeCaseTitlecase", "Titlecase", "", Plain, "ControlChangeCase"},
        {"HelpMenu", "Help", "", TopMenu},
        {"HelpHelp", "Help", "Cmd+?", Plain, "HelpMenu"},
        {"HelpPreferences", "Preferences", "", Preferences, "HelpMenu"},
    };
    return rows;
}

CreateMenu::CreateMenu(QWidget *parent) : NamedMenuBar(items(), parent)
{
    recents().bars.append(this);
    fillRecents();
    // The base constructor ran its pass while Open Recent was still empty and so disabled it; this
    // second pass enables it if names were filled in.
    updateMenuItems();
}

CreateMenu::~CreateMenu()
{
    recents().bars.removeAll(this);
}

QString CreateMenu::clearMenuCaption()
{
    return QStringLiteral("Clear Menu...");
}

void CreateMenu::setRecentFiles(const QStringList &mostRecentFirst)
{
    recents().names = mostRecentFirst;
    for (CreateMenu *bar : std::as_const(recents().bars)) {
        // Filling comes first: updateMenuItems enables Open Recent only if it finds an entry to
        // choose.
        bar->fillRecents();
        bar->updateMenuItems();
    }
}

QStringList CreateMenu::recentFiles()
{
    return recents().names;
}

void CreateMenu::setOpenRecentHandler(std::function<void(const QString &name)> handler)
{
    recents().handler = std::move(handler);
}

void CreateMenu::fillRecents()
{
    QMenu *sub = menu(u"FileOpenRecent");
    // Deletes the old entries too, as the submenu owns the actions it made in addAction.
    sub->clear();
    const QStringList &names = recents().names;
    if (names.isEmpty())
        return;
    auto add = [sub](const QString &name) {
        // A quiz name is shown as it is: an "&" in it is no mnemonic.
        QString caption = name;
        // Qt draws "R&&D" as R&D, where a single & would vanish and underline the D.
        caption.replace(u'&', QStringLiteral("&&"));
        QAction *a = sub->addAction(caption);
        a->setObjectName(QStringLiteral("OpenRecentMenuItem"));
        // On macOS Qt would otherwise judge the entry by its text and could move a quiz called
        // "About Rome" to the application menu.
        a->setMenuRole(QAction::NoRole);
        a->setData(name);
        // The handler is looked up when the entry is chosen, so one set after the submenu was
        // filled is still used.
        QObject::connect(a, &QAction::triggered, a, [name] {
            if (recents().handler)
                recents().handler(name);
        });
    };
    // Walks backwards: the names C, B, A, with C the latest, appear as A, B, C.
    for (auto it = names.crbegin(); it != names.crend(); ++it)
        add(*it);
    add(clearMenuCaption());
}
