#pragma once

#include <QLineEdit>
#include <QTimer>

class QAction;
class QMenu;

// The navigator's search field. It hands on what the user typed once typing pauses, and an
// emptied field at once, so that the tree comes back without a wait. Its menu, behind the
// picture at its left and in its context menu, holds "Include Deleted Items".
class CSearchField final : public QLineEdit {
    Q_OBJECT
public:
    // How long typing must pause before the query runs, in milliseconds.
    static constexpr int kPauseMs = 150;

    explicit CSearchField(QWidget* parent = nullptr);

    bool IncludesDeleted() const;
    QAction* IncludeDeletedAction() const { return m_includeDeleted; }
    QMenu* Menu() const { return m_menu; }

Q_SIGNALS:
    void QueryChanged(const QString& query);
    // Escape: the field has been emptied and the user goes back to the tree.
    void Left();
    // Down or Enter: the user goes on to the results.
    void ResultsWanted(bool open);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OnTextChanged(const QString& text);

    QTimer m_pause;
    QMenu* m_menu = nullptr;
    QAction* m_includeDeleted = nullptr;
};
