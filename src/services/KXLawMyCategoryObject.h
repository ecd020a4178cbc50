// KXLawMyCategoryObject: the user's folder tree, mirrored from the user database, and its edits.
#pragma once

#include "db/LawUserDBSql.h"

#include <QObject>
#include <QString>
#include <QStringView>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace jurnith {

// One folder. A node is valid until the next rebuild; views keep paths, never nodes.
struct MyCategoryNode
{
    QString hierarchy; // the titles from the root down, joined by ":"; keys the folder's laws
    QString belong; // the parent's path; "Root" for the root
    QString title; // as shown
    int order = 1; // among the siblings, from 1
    int searchf = 0; // 1: the folder's laws are in the search range
    int searchs = 0;
    int searchn = 0;
    MyCategoryNode *parent = nullptr;
    std::vector<std::unique_ptr<MyCategoryNode>> child;

    bool isRoot() const { return parent == nullptr; }
    int row() const;
};

// One app-wide instance, used on the main thread. Every edit runs in one transaction that holds
// the user database's guard throughout, so a search worker reading the range never sees half an
// edit; any failed statement, or an update that finds no row, rolls the whole edit back.
class KXLawMyCategoryObject : public QObject
{
    Q_OBJECT

public:
    using UserDatabase = std::function<LawUserDBSql *()>;

    // The user database is looked up at every call: a restore replaces it.
    explicit KXLawMyCategoryObject(UserDatabase userDatabase, QObject *parent = nullptr);
    ~KXLawMyCategoryObject() override;

    // How long one edit or one rebuild may wait in all for the user database's guard and for a
    // lock another connection holds (a second copy of the browser reading the file, say); then
    // it fails and the file is as it was. Each is one action of the user database.
    static constexpr std::chrono::milliseconds DefaultEditDeadline
        = LawUserDBSql::DefaultActionDeadline;
    void setEditDeadline(std::chrono::milliseconds deadline) { editDeadline_ = deadline; }
    std::chrono::milliseconds editDeadline() const { return editDeadline_; }

    const MyCategoryNode &outlineDictionary() const { return *root_; }
    // Replaces the tree with the database's; origin tells the views who asked. When the folders
    // cannot be read to their end the tree shown stays, rebuildFailed tells the views, and the
    // answer is false.
    bool createOutlineFromDB(const QObject *origin = nullptr);
    // Depth first from start (the root when null).
    const MyCategoryNode *findOutlineDictionary(const MyCategoryNode *start,
                                                const QString &hierarchy) const;

    // A title is not empty and holds none of ".", ":" or "/" (":" joins the path).
    static bool isValidTitle(QStringView title);
    // Whether the folder at parent (in the current tree) has a child titled title other than
    // the folder at except.
    bool hasChildTitled(const QString &parent, const QString &title,
                        const QString &except = {}) const;
    static QString rootKey();
    static QString childPath(const QString &parent, const QString &title);
    // Where a path kept by a view went when the folder oldPath took the path newPath: the folder
    // itself and its subtree follow it, any other path stays.
    static QString followPath(const QString &path, const QString &oldPath, const QString &newPath);

    // The edits answer whether the database changed as asked; on NO it is as it was. None
    // rebuilds the tree: the caller does, with itself as the origin.
    // New folder at position newOrder + 1 among the parent's children.
    bool addOutlineToDB(const QString &parent, int newOrder, const QString &title);
    // The folder, its subtree and their laws; the later siblings move up.
    bool removeOutlineFromDB(const QString &hierarchy);
    // The folder takes the title; its subtree and laws are re-keyed.
    bool renameOutlineToDB(const QString &hierarchy, const QString &title);
    // The folder with its subtree and laws goes to the new parent, before the child at index
    // newOrder as the parent's children stand now (the folder itself counted when it is one).
    bool moveOutlineToDB(const QString &hierarchy, const QString &parent, int newOrder);
    // Writes the search flag of each folder path, all or none.
    bool setSearchFlags(const std::vector<std::pair<QString, bool>> &flags);

signals:
    void outlineAboutToRebuild();
    void outlineRebuilt(const QObject *origin);
    // The folders could not be read; the tree is the one shown before.
    void rebuildFailed(const QObject *origin);
    // A rename or move took the folder, and its subtree with it, from oldPath to newPath.
    void folderPathChanged(const QString &oldPath, const QString &newPath);

private:
    // Every edit: the user database of the moment, one transaction holding its guard, and the
    // edit's statements in it; committed when the edit answers true, else rolled back. Its lock
    // waits (the BEGIN, every spill of the page cache, the COMMIT) end at one deadline.
    bool inTransaction(const std::function<bool(LawUserDBSql &)> &edit);

    UserDatabase userDatabase_;
    std::chrono::milliseconds editDeadline_ = DefaultEditDeadline;
    std::unique_ptr<MyCategoryNode> root_;
};

} // namespace jurnith
