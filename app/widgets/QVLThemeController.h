#pragma once

#include <QWidget>

#include <functional>

namespace orvane {

/// Fills the right end of the main window's toolbar; each subclass is a theme. It keeps nothing of
/// what it makes: that belongs to the view it was added to, and stays at its top-right corner.
class QVLThemeController {
public:
    /// Makes a view of some class inside the given parent.
    using ViewClass = std::function<QWidget*(QWidget* parent)>;

    virtual ~QVLThemeController() = default;

    /// Empty when the theme has no top-right ribbon.
    virtual ViewClass ribbonViewClass() const { return {}; }
    virtual QSizeF topRightRibbonSize() const { return m_topRightRibbonSize; }
    void setTopRightRibbonSize(QSizeF size) { m_topRightRibbonSize = size; }
    virtual float topRightRibbonRatio() const { return m_topRightRibbonRatio; }
    void setTopRightRibbonRatio(float ratio) { m_topRightRibbonRatio = ratio; }

    void addTopRightRibbonToView(QWidget* view) const;
    /// `releaseType` is the session's: "Alpha", "Beta" or "Release".
    void addReleaseRibbonToView(QWidget* view, const QString& releaseType) const;
    /// Makes a 34-point ImageButton named "catalogButton" the content of `item`, an empty widget in
    /// the toolbar. A click runs `action` for as long as `target` lives.
    virtual void addCatalogButtonToToolbarItem(QWidget* item, const QString& catalogName,
                                               QObject* target, std::function<void()> action) const;

    void addTarnbyLogoToView(QWidget* view) const;
    void addCorvaleLogoToView(QWidget* view) const;
    void addFenmarkLogoToView(QWidget* view) const;
    void addLogo(const ViewClass& logoClass, QWidget* view) const;
    void removeCurrentLogosFromView(QWidget* view) const;

private:
    QSizeF m_topRightRibbonSize{0, 0};
    float m_topRightRibbonRatio = 0;
};

/// Shows the Tarnby wordmark in the corner, and no catalogue button.
class QVLTarnbyThemeController : public QVLThemeController {
public:
    ViewClass ribbonViewClass() const override;
    QSizeF topRightRibbonSize() const override { return {134, 63}; }
    float topRightRibbonRatio() const override { return 38.0F / 63; }
    void addCatalogButtonToToolbarItem(QWidget*, const QString&, QObject*,
                                       std::function<void()>) const override
    {}
};

/// Our own theme, which is the plain one.
class QVLOrvaneThemeController : public QVLThemeController {};

} // namespace orvane
