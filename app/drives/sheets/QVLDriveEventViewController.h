#pragma once

#include <QWidget>

class QBoxLayout;
class QLabel;
class QPushButton;

namespace orvane {

class QVLDriveEventViewModel;

/// The view of a drive command's sheet: the application's icon beside a title, a description and
/// whatever a subclass adds, above two buttons. The model belongs to the host.
class QVLDriveEventViewController : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 480;

    /// The size that shows all of the texts as they are now.
    QSize sizeHint() const override;

    /// Takes the second button's road, if that is open. For Esc and the close button.
    virtual void cancel();

protected:
    explicit QVLDriveEventViewController(QVLDriveEventViewModel& viewModel);

    virtual void firstButtonAction();
    virtual void secondButtonAction();
    void showEvent(QShowEvent* event) override;

    QLabel* viewDescription() const { return m_viewDescription; }
    QPushButton* firstButton() const { return m_firstButton; }
    QPushButton* secondButton() const { return m_secondButton; }
    /// The column that begins with the title and the description.
    QBoxLayout* body() const { return m_body; }

private:
    void refreshTexts();

    QVLDriveEventViewModel& m_viewModel;
    QLabel* m_viewTitle;
    QLabel* m_viewDescription;
    QPushButton* m_firstButton;
    QPushButton* m_secondButton;
    QBoxLayout* m_body;
};

} // namespace orvane
