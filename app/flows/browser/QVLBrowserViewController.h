#pragma once

#include "app/base/QVIViewModelBasedViewController.h"
#include "app/flows/browser/QVLBrowserController.h"
#include "app/flows/browser/QVLBrowserViewModel.h"

class QPushButton;

namespace orvane {

/// The content of the browser sheet: a title, the browser and three buttons.
class QVLBrowserViewController : public QVIViewModelBasedViewController<QVLBrowserViewModel> {
    Q_OBJECT

public:
    explicit QVLBrowserViewController(std::unique_ptr<QVLBrowserViewModel> model);

    QPushButton* selectButton() const { return m_selectButton; }

    /// Removes the selected placeholder, or beeps.
    void removeSelection();
    /// Leaves the outcome of kBrowserConfirmed or kBrowserCancelled in the tree.
    void finish(int code);

signals:
    void endRequested(int code);

private:
    void layOut(QPushButton* cancelButton);
    void refreshButtons();
    void actionButtonAction();
    void createFolderAction();
    void showSelectedFolder();

    QVLBrowser* m_browser;
    QVLBrowserController m_browserController;
    QPushButton* m_actionButton;
    QPushButton* m_selectButton;
};

} // namespace orvane
