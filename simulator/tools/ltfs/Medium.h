#pragma once

#include "simulator/model/Volume.h"
#include "simulator/tools/ToolSession.h"

namespace orvane::sim {

/// The mounted volume as its drive gives it: with a capacity, a write protection, and the faults
/// that the control interface has set. Its functions return 0 or an errno.
class Medium {
public:
    static constexpr qint64 blockSize = 512 * 1024;

    /// Marks the cartridge as inconsistent until unmount() has succeeded.
    explicit Medium(ToolSession& session);

    Volume& volume() { return m_volume; }
    const CartridgeDescription& cartridge() const { return m_session.cartridge(); }
    MediumControls& controls() const { return m_session.controls(); }

    /// Counts an operation on an item, or on the entry `name` of a folder, and says whether it may
    /// go ahead.
    int admit(Operation operation, ItemId item, std::string_view name = {}, qint64 bytes = 0);

    /// `length` is cut to what the file has, or to what the tape still takes.
    int read(ItemId file, qint64 offset, char* buffer, qint64& length);
    int write(ItemId file, qint64 offset, const char* data, qint64& length);

    bool isReadOnly() const;
    int writeIndex();
    int unmount();

private:
    bool isDue(MediumControls::Fault& fault, Operation operation, ItemId item,
               std::string_view name, qint64 bytes);
    int fire(MediumControls::Fault& fault, Operation operation);
    int refusalOf(Operation operation) const;
    qint64 room() const;

    ToolSession& m_session;
    Volume m_volume;
};

} // namespace orvane::sim
