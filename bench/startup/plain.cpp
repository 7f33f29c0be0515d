/*
 * Runs from main as one straight sequence: the probe is installed as an event filter, the settings
 * are read, the database is opened, and only then is the window built, shown and handed to the
 * event loop. The two widget classes do their drawing in paintEvent, fetching pictures through
 * picture(), so that decoding falls inside the first paint, while the title picture is decoded
 * during construction. Child widgets belong to the central widget and are placed by fixed
 * coordinates. The database handle stays open until the event loop ends, and main closes it.
 */
#include "FirstPaint.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

#include <sqlite3.h>

// The second floor: the start window as a plain Qt program writes it, from its
// layout alone: a main window of its size with the same menus, buttons that paint
// the same pictures, the title picture in a label, the two check boxes, a settings
// file read and an SQLite file opened before the window shows. Nothing of the
// program itself is used, only its pictures.

namespace {

// Builds a resource path, so "StartBtn2" becomes ":/plain/StartBtn2.png". An image that can't be
// loaded comes back null, and drawing a null image paints nothing.
QImage picture(const char *name)
{
    return QImage(QStringLiteral(":/plain/") + QString::fromLatin1(name) + QStringLiteral(".png"));
}

// A button that paints a picture stretched over itself and its caption on it, shadowed.
class PictureButton : public QWidget
{
public:
    PictureButton(const QString &caption, int pixelSize, QWidget *parent)
        : QWidget(parent), m_caption(caption), m_pixelSize(pixelSize)
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        // Decoded once, on the first paint of whichever button comes first, then shared by all the
        // buttons.
        static const QImage face = picture("StartBtn2");
        g.drawImage(rect(), face);
        QFont f = font();
        f.setPixelSize(m_pixelSize);
        g.setFont(f);
        const QFontMetrics fm(f);
        // Centres the caption: with a width of 440 and a text advance of 200, x is 120.
        const int x = (width() - fm.horizontalAdvance(m_caption)) / 2;
        // The text baseline, not its top: a height of 100 gives 60, and 64 gives 39, as 128 / 5 is
        // cut to 25.
        const int y = height() - height() * 2 / 5;
        // The pale copy goes first, as the shadow. The purple one follows two pixels up and to the
        // left and must come second to lie on top.
        g.setPen(QColor(0xFD, 0xF7, 0xEE));
        g.drawText(x, y, m_caption);
        g.setPen(QColor(0x8A, 0x23, 0x90));
        g.drawText(x - 2, y - 2, m_caption);
    }

private:
    QString m_caption;
    int m_pixelSize;
};

// The window's background: a picture stretched over it and a band along its top.
class Background : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        static const QImage bkg = picture("CustomGrayBkg");
        static const QImage band = picture("NameBtnBkg");
        g.drawImage(rect(), bkg);
        // Stretches rows 22 to 25 of the band picture across the full width, keeping their height
        // of four pixels.
        g.drawImage(QRect(0, 0, width(), 4), band, QRect(0, 22, band.width(), 4));
    }
};

// The bar owns the menus and the menus own their actions. No slot is connected, so the entries
// cost what building them costs and do nothing when chosen.
void addMenus(QMenuBar *bar)
{
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("Close"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    file->addAction(QStringLiteral("Page Setup..."))->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+P")));
    file->addAction(QStringLiteral("Print"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    file->addAction(QStringLiteral("Export Names"));
    file->addAction(QStringLiteral("Import Names"));
    file->addAction(QStringLiteral("Backup Data Now"));
    file->addAction(QStringLiteral("&Quit"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->addAction(QStringLiteral("&Undo"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    edit->addAction(QStringLiteral("Redo"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    edit->addSeparator();
    edit->addAction(QStringLiteral("Cu&t"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    edit->addAction(QStringLiteral("&Copy"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    edit->addAction(QStringLiteral("&Paste"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    edit->addAction(QStringLiteral("&Delete"));
    edit->addAction(QStringLiteral("Preferences"));
    edit->addSeparator();
    edit->addAction(QStringLiteral("Select &All"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    QMenu *help = bar->addMenu(QStringLiteral("Help"));
    help->addAction(QStringLiteral("&Help_Online"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+?")));
    help->addAction(QStringLiteral("Set Outgoing Email..."));
    help->addAction(QStringLiteral("Check For Upgrade"));
    help->addAction(QStringLiteral("About Vendrel"));
}

// The settings, read as a plain program keeps them; written on the first run.
void readSettings()
{
    // The explicit path and format keep the file independent of the application name set in main.
    QSettings settings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/plain-window.ini"),
                       QSettings::IniFormat);
    // An empty key list marks the first run; later runs skip the writing and go straight to the
    // reading.
    if (settings.allKeys().isEmpty()) {
        settings.setValue(QStringLiteral("grades"), QStringLiteral("90,80,70,60"));
        settings.setValue(QStringLiteral("style"), QStringLiteral("Lucida Grande/False/False/False/12/&c000000"));
        settings.setValue(QStringLiteral("recent"), QStringList{QStringLiteral("a.vdr2"), QStringLiteral("b.vdr2")});
        settings.setValue(QStringLiteral("backupEvery"), 604800);
        // Writes the file out here instead of leaving it to the event loop or the destructor.
        settings.sync();
    }
    // The values are dropped; the loop is there for the work of looking up each key.
    for (const QString &key : settings.allKeys())
        (void)settings.value(key);
}

// The database, opened and its schema read; made on the first run.
sqlite3 *openDatabase()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(folder);
    sqlite3 *db = nullptr;
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/plain-window.sqlite"));
    // SQLite usually hands back a handle even when opening fails, and it still has to be closed,
    // so it is returned for main to close. Closing a null handle does nothing.
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return db;
    // IF NOT EXISTS lets the same statements run on every start. With no callback, the row of the
    // final SELECT is discarded.
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS classes (id INTEGER PRIMARY KEY, name TEXT);"
                 "CREATE TABLE IF NOT EXISTS scores (id INTEGER PRIMARY KEY, class INTEGER, test TEXT, points REAL);"
                 "SELECT count(*) FROM sqlite_master;",
                 nullptr, nullptr, nullptr);
    return db;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("PlainWindow"));
    FirstPaint probe(QStringLiteral("PlainWindow"));
    // Installed on the application before any widget exists, so the probe sees the window's events
    // from its creation on.
    app.installEventFilter(&probe);
    readSettings();
    sqlite3 *db = openDatabase();

    QMainWindow w;
    // The same string the probe was constructed with; keep the two equal.
    w.setObjectName(QStringLiteral("PlainWindow"));
    w.setWindowTitle(QStringLiteral("Vendrel v. 2019.1"));
    addMenus(w.menuBar());
    auto *central = new Background(&w);
    w.setCentralWidget(central);
    // Each rectangle is x, y, width and height within the central widget, below the menu bar.
    const struct
    {
        const char *caption;
        QRect place;
    } buttons[] = {
        {"Take A Test", {42, 130, 440, 100}},
        {"Create/Edit A Test", {530, 130, 440, 100}},
        {"Add/Delete Names", {530, 263, 440, 100}},
        {"See Scores By Test", {530, 400, 440, 100}},
        {"See Scores By Student", {530, 535, 440, 100}},
        {"Set The Preferences", {110, 268, 320, 64}},
        {"View 'Help' Files", {110, 362, 320, 64}},
        {"Add My Own Name", {110, 456, 320, 64}},
        {"Download Sample Tests", {140, 657, 258, 29}},
    };
    // Height picks the caption size: the buttons 100 high get 32 pixels, those 64 and 29 high get
    // 24.
    for (const auto &b : buttons)
        (new PictureButton(QString::fromLatin1(b.caption), b.place.height() >= 100 ? 32 : 24, central))
            ->setGeometry(b.place);
    auto *title = new QLabel(central);
    title->setPixmap(QPixmap::fromImage(picture("VDR19Title")));
    // Stretches the picture to the 740 by 84 label, whatever its own size.
    title->setScaledContents(true);
    title->setGeometry(130, 14, 740, 84);
    (new QCheckBox(QStringLiteral("Practice Mode"), central))->setGeometry(140, 555, 258, 28);
    (new QCheckBox(QStringLiteral("Speak The Text"), central))->setGeometry(140, 609, 258, 28);
    auto *line = new QFrame(central);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(50, 534, 440, 4);
    // Adds the menu bar's height so that the central widget keeps 725 pixels for the fixed
    // positions.
    w.resize(1000, 725 + w.menuBar()->sizeHint().height());
    w.show();
    const int status = app.exec();
    sqlite3_close(db);
    return status;
}
