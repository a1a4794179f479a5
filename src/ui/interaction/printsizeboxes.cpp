#include "interaction/printsizeboxes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

namespace milfolio {

PrintSizeBoxes::PrintSizeBoxes(QWidget *parent)
    : QObject(parent)
    , m_sizes(KnownPrintSizes())
    , m_parent(parent)
    , m_list(new QComboBox(parent))
    , m_width(new QSpinBox(parent))
    , m_height(new QSpinBox(parent))
{
    for (const PrintSize &s : m_sizes) {
        // Each size said once: a name that is its size (the ID photos') needs no size after it.
        const QString measures = QStringLiteral("%1 × %2 mm").arg(s.widthMm).arg(s.heightMm);
        m_list->addItem(s.name.contains(measures) ? s.name : tr("%1 (%2 × %3 mm)").arg(s.name).arg(s.widthMm).arg(s.heightMm));
    }
    m_list->addItem(tr("その他(幅 × 高さ)"));
    // A free size: any whole millimetres; too small ones are refused with the reason by the
    // dialog, not by the boxes, so that the user learns why.
    for (QSpinBox *box : {m_width, m_height}) {
        box->setRange(0, 400);
        box->setSuffix(QStringLiteral(" mm"));
    }
    setSize(m_sizes.front());

    connect(m_list, &QComboBox::currentIndexChanged, this, [this](int index) {
        // A known size shows its sides in the free boxes, as a start for a size of one's own.
        if (index >= 0 && index < static_cast<int>(m_sizes.size())) {
            const QSignalBlocker w(m_width), h(m_height);
            m_width->setValue(m_sizes[static_cast<size_t>(index)].widthMm);
            m_height->setValue(m_sizes[static_cast<size_t>(index)].heightMm);
        }
        emit changed();
    });
    for (QSpinBox *box : {m_width, m_height}) {
        connect(box, &QSpinBox::valueChanged, this, [this] {
            // Typing sides picks その他 unless they are a known size's.
            const QSignalBlocker b(m_list);
            m_list->setCurrentIndex(m_list->count() - 1);
            for (size_t k = 0; k < m_sizes.size(); ++k)
                if (m_sizes[k].widthMm == m_width->value() && m_sizes[k].heightMm == m_height->value()) {
                    m_list->setCurrentIndex(static_cast<int>(k));
                    break;
                }
            emit changed();
        });
    }
}

QHBoxLayout *PrintSizeBoxes::sidesRow() const
{
    auto *row = new QHBoxLayout;
    row->addWidget(m_width);
    row->addWidget(new QLabel(QStringLiteral("×"), m_parent));
    row->addWidget(m_height);
    return row;
}

void PrintSizeBoxes::setSize(const PrintSize &size)
{
    int current = -1;
    for (size_t k = 0; k < m_sizes.size() && current < 0; ++k)
        if (m_sizes[k] == size)
            current = static_cast<int>(k);
    for (size_t k = 0; k < m_sizes.size() && current < 0; ++k)
        if (m_sizes[k].widthMm == size.widthMm && m_sizes[k].heightMm == size.heightMm)
            current = static_cast<int>(k);
    const QSignalBlocker l(m_list), w(m_width), h(m_height);
    m_list->setCurrentIndex(current >= 0 ? current : m_list->count() - 1);
    m_width->setValue(size.widthMm);
    m_height->setValue(size.heightMm);
}

PrintSize PrintSizeBoxes::size() const
{
    const int index = m_list->currentIndex();
    return index >= 0 && index < static_cast<int>(m_sizes.size()) ? m_sizes[static_cast<size_t>(index)]
                                                                  : FreePrintSize(m_width->value(), m_height->value());
}

} // namespace milfolio
