#pragma once

#include <QWidget>

namespace orvane {

/// One page of captioned samples, placed left to right in rows under headings.
class Sheet : public QWidget {
public:
    Sheet();

    void addHeading(const QString& title);
    /// Takes `sample` over and shows it at `size`, or at the size it asks for.
    void add(const QString& caption, QWidget* sample, QSize size = {});

    bool save(const QString& path, int scale);

private:
    void startRow();

    QPoint m_next;
    int m_bottom = 0;
};

void addDrawings(Sheet& sheet);
void addArtwork(Sheet& sheet);
void addCustomWidgets(Sheet& sheet);
void addStandardWidgets(Sheet& sheet);

} // namespace orvane
