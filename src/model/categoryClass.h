#pragma once

#include <QString>
#include <QStringList>

// A quiz's view of the category sets: the sets that exist in the sets folder,
// the current set's name and category names, and how many questions to give
// from each category. A set is a UTF-8 text file, one category name a line,
// named after the set with ".txt", in "VDR_Category Sets" of the data folder.
class categoryClass
{
public:
    // Lists the sets of the data folder's sets folder (creating it when missing);
    // does not read the named set. Cautions when there is no data folder.
    explicit categoryClass(const QString &setName = QString());

    // The sets found, as file names with extension (not a copy).
    QStringList &getSetList() { return theSets; }
    // The current set's category names, or null when the quiz has no set.
    QStringList *getCatItemsList() { return curSetName.isEmpty() ? nullptr : &curList; }
    // Writes items as the current set's file and adds the set's name to the list
    // when it is not there yet; false, after a caution, when the file could not be written.
    bool saveList(const QStringList &items);
    // The category at index, or "No Category" outside the list.
    QString getSingleCatItem(qint64 index) const;
    void setCatsToGive(const QStringList &counts) { numGiveByCat = counts; }
    // Makes setName current and reads its file; false when it cannot be read.
    // A non-empty counts text (numbers joined by ",") replaces the counts.
    bool initNewCat(const QString &setName, const QString &counts);
    // initNewCat with no counts, for a set the author chooses: when it is another set
    // than the current one (ignoring case) the counts to give go, since they counted
    // the other set's categories. False when the set's file cannot be read.
    bool switchSet(const QString &setName);
    qint64 getTotalItemsInCat() const { return curList.size(); }
    QString getSetName() const { return curSetName; }
    QString getNumGiveByCatAsString() const { return numGiveByCat.join(QLatin1Char(',')); }
    QStringList &getNumGiveByCatAsArray() { return numGiveByCat; }

    // The folder set files are read from and written to (empty: none).
    QString catFolder() const { return myCatFolder; }
    // True when name can name a set file: one file name, never a path (no separator,
    // no "..", no leading ".", no control character).
    static bool isSafeSetName(const QString &name);
    // The quiz files of the quizzes folder (sub-folders too), other than exceptPath, whose
    // category set is setName (ignoring case): their names without extension, sorted.
    static QStringList quizzesUsingSet(const QString &setName, const QString &exceptPath);

private:
    void acquireCatSets(const QString &folder);
    bool readList();
    QString setFilePath() const;

    QStringList theSets;
    QString myCatFolder;
    QStringList curList;
    QStringList numGiveByCat;
    QString curSetName;
};
