#include "pictures/frame_compositor.h"

#include <algorithm>

namespace pictures {

Disposal DisposalFromMethod(unsigned method)
{
    return method <= 3 ? static_cast<Disposal>(method) : Disposal::None;
}

int InterlacedRow(int nDataRow, int height)
{
    // The four passes: first row and step of each.
    static const int kStart[] = {0, 4, 2, 1};
    static const int kStep[] = {8, 8, 4, 2};
    int row = nDataRow;
    for (int pass = 0; pass < 4; ++pass) {
        // Rounds up, so that a partial last step counts. Height 10 gives passes of 2, 1, 2 and 5
        // rows; data row 4 passes over the first two (4 - 2 - 1 = 1) and lands in the third, on
        // row 2 + 1 * 4 = 6.
        const int nRows = height > kStart[pass] ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
        if (row < nRows)
            return kStart[pass] + row * kStep[pass];
        row -= nRows;
    }
    return -1;
}

std::uint32_t KeyColour(const FrameImage& first)
{
    if (first.indices == nullptr || first.width <= 0 || first.height <= 0)
        return 0;
    const int index = first.indices[0];
    if (index == first.transparentIndex || static_cast<std::size_t>(index) >= first.nColours)
        return 0;
    return first.colours[index];
}

FrameCompositor::FrameCompositor(int width, int height, std::uint32_t key, std::uint32_t* pCanvas)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_key(key), m_pCanvas(pCanvas)
{
    if (m_pCanvas == nullptr) {
        // Sized once and not again, because m_pCanvas points into this buffer.
        m_ownCanvas.resize(PixelCount());
        m_pCanvas = m_ownCanvas.data();
    }
    std::fill_n(m_pCanvas, PixelCount(), m_key);
}

void FrameCompositor::Restart()
{
    std::fill_n(m_pCanvas, PixelCount(), m_key);
    m_pendingArea = Area{};
    m_pendingDisposal = Disposal::None;
    m_saved.clear();
}

FrameCompositor::Area FrameCompositor::OnScreen(const FrameImage& frame) const
{
    // In 64 bits: a rectangle's right edge may lie past what an int holds.
    const auto clamp = [](std::int64_t v, int limit) {
        return static_cast<int>(std::clamp<std::int64_t>(v, 0, limit));
    };
    Area area;
    area.left = clamp(frame.left, m_width);
    area.top = clamp(frame.top, m_height);
    area.right = clamp(static_cast<std::int64_t>(frame.left) + std::max(frame.width, 0), m_width);
    area.bottom = clamp(static_cast<std::int64_t>(frame.top) + std::max(frame.height, 0), m_height);
    return area;
}

void FrameCompositor::DisposePending()
{
    const Area& a = m_pendingArea;
    if (a.Empty())
        return;
    const auto rowWidth = static_cast<std::size_t>(a.right - a.left);
    for (int y = a.top; y < a.bottom; ++y) {
        std::uint32_t* row = &m_pCanvas[static_cast<std::size_t>(y) * m_width + a.left];
        // None and Keep match neither branch, so the frame's pixels stay.
        if (m_pendingDisposal == Disposal::Background)
            std::fill(row, row + rowWidth, m_key);
        else if (m_pendingDisposal == Disposal::Previous)
            std::copy_n(&m_saved[static_cast<std::size_t>(y - a.top) * rowWidth], rowWidth, row);
    }
}

void FrameCompositor::Compose(const FrameImage& frame)
{
    // Needs the area, disposal and saved pixels of the frame before, so it runs before they are
    // replaced below.
    DisposePending();

    const Area area = OnScreen(frame);
    m_pendingArea = area;
    m_pendingDisposal = frame.disposal;
    m_saved.clear();
    if (area.Empty() || frame.indices == nullptr)
        return;
    const auto rowWidth = static_cast<std::size_t>(area.right - area.left);
    // Taken before drawing and packed by the clipped width, the layout from which DisposePending
    // copies back.
    if (frame.disposal == Disposal::Previous) {
        m_saved.resize(rowWidth * static_cast<std::size_t>(area.bottom - area.top));
        for (int y = area.top; y < area.bottom; ++y)
            std::copy_n(&m_pCanvas[static_cast<std::size_t>(y) * m_width + area.left], rowWidth,
                        &m_saved[static_cast<std::size_t>(y - area.top) * rowWidth]);
    }

    for (int dataRow = 0; dataRow < frame.height; ++dataRow) {
        const int frameRow = frame.interlaced ? InterlacedRow(dataRow, frame.height) : dataRow;
        const std::int64_t y = static_cast<std::int64_t>(frame.top) + frameRow;
        if (y < area.top || y >= area.bottom)
            continue;
        // Data is read in stream order, while frameRow decides where it lands.
        const std::uint8_t* source = frame.indices + static_cast<std::size_t>(dataRow) * frame.width;
        std::uint32_t* target = &m_pCanvas[static_cast<std::size_t>(y) * m_width];
        for (int x = area.left; x < area.right; ++x) {
            // For a frame at left -3, screen column 0 reads source index 3, so the cut-off columns
            // are passed over.
            const int index = source[x - frame.left];
            if (index != frame.transparentIndex && static_cast<std::size_t>(index) < frame.nColours)
                target[x] = frame.colours[index];
        }
    }
}

}  // namespace pictures
