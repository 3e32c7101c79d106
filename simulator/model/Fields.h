#pragma once

#include "simulator/model/Reports.h"
#include "simulator/model/ToolGrant.h"

/// The names that cases and fields have in library.json, in the trace and on the control interface.
namespace orvane::sim {

/// Marks bytes that read best as hexadecimal digits.
struct Hex {
    QByteArray& bytes;
};

inline QStringList namesOf(Place::Kind)
{
    return {"shelf", "drive", "slot", "mail"};
}

inline QStringList namesOf(Device::Kind)
{
    return {"drive", "changer"};
}

inline QStringList namesOf(Tool)
{
    return {"mount", "format", "check", "device-list", "version"};
}

inline QStringList namesOf(Operation)
{
    return {"any", "stat", "list", "create", "open", "read", "write", "close", "change", "sync"};
}

inline QStringList namesOf(Effect)
{
    return {"io-error", "no-space", "read-only", "kill", "pause", "none"};
}

inline QStringList namesOf(TraceEntry::Kind)
{
    return {"command", "open-refused", "tool-started", "mounted", "index-written", "tool-ended"};
}

void fields(CartridgeDescription& cartridge, auto visit)
{
    visit("barcode", cartridge.barcode);
    visit("place", cartridge.place);
    visit("volumeName", cartridge.volumeName);
    visit("clarivo", cartridge.clarivo);
    visit("writeProtected", cartridge.writeProtected);
    visit("capacity", cartridge.capacity);
    visit("used", cartridge.used);
    visit("generation", cartridge.generation);
    visit("serial", cartridge.serial);
    visit("labelled", cartridge.labelled);
}

void fields(ChangerDescription& changer, auto visit)
{
    visit("storageSlots", changer.storageSlots);
    visit("mailSlots", changer.mailSlots);
    visit("driveAboveSlots", changer.driveAboveSlots);
    visit("ownTarget", changer.ownTarget);
}

void fields(DriveDescription& drive, auto visit)
{
    visit("serial", drive.serial);
    visit("vendor", drive.vendor);
    visit("product", drive.product);
    visit("revision", drive.revision);
    visit("changer", drive.changer);
    visit("inChangerOf", drive.inChangerOf);
    visit("plugged", drive.plugged);
    visit("hasSasAddress", drive.hasSasAddress);
    visit("loadingPolls", drive.loadingPolls);
}

void fields(EnclosureDescription& enclosure, auto visit)
{
    visit("vendor", enclosure.vendor);
    visit("model", enclosure.model);
    visit("uniqueId", enclosure.uniqueId);
    visit("authorized", enclosure.authorized);
    visit("plugged", enclosure.plugged);
}

void fields(LibraryDescription& library, auto visit)
{
    visit("drives", library.drives);
    visit("cartridges", library.cartridges);
    visit("enclosures", library.enclosures);
    visit("adapterBound", library.adapterBound);
    visit("tools", library.tools);
}

void fields(CommandFault& fault, auto visit)
{
    visit("device", fault.device);
    visit("opcode", fault.opcode);
    visit("sense", fault.sense);
    visit("count", fault.count);
    visit("skip", fault.skip);
    visit("descriptorSense", fault.descriptorSense);
    visit("status", fault.status);
    visit("hostStatus", fault.hostStatus);
    visit("delay", fault.delay);
    visit("truncateTo", fault.truncateTo);
    visit("data", fault.data);
}

void fields(ToolFault& fault, auto visit)
{
    visit("tool", fault.tool);
    visit("line", fault.line);
    visit("exitStatus", fault.exitStatus);
    visit("splitLine", fault.splitLine);
    visit("delay", fault.delay);
    visit("count", fault.count);
}

void fields(MountFault& fault, auto visit)
{
    visit("effect", fault.effect);
    visit("operation", fault.operation);
    visit("path", fault.path);
    visit("nth", fault.nth);
    visit("afterBytes", fault.afterBytes);
    visit("count", fault.count);
    visit("line", fault.line);
    visit("splitLine", fault.splitLine);
}

void fields(TraceEntry& entry, auto visit)
{
    visit("kind", entry.kind);
    visit("device", entry.device);
    visit("barcode", entry.barcode);
    visit("cdb", Hex{entry.cdb});
    visit("data", Hex{entry.data});
    visit("tool", entry.tool);
    visit("arguments", entry.arguments);
}

void fields(DriveStatus& status, auto visit)
{
    visit("serial", status.serial);
    visit("node", status.node);
    visit("changerNode", status.changerNode);
    visit("barcode", status.barcode);
    visit("loaded", status.loaded);
    visit("toolPid", status.toolPid);
    visit("mountPoint", status.mountPoint);
}

void fields(CartridgeStatus& status, auto visit)
{
    visit("place", status.place);
    visit("serial", status.serial);
    visit("formatted", status.formatted);
    visit("consistent", status.consistent);
    visit("bytesRead", status.bytesRead);
    visit("bytesWritten", status.bytesWritten);
    visit("operations", status.operations);
    visit("indexWrites", status.indexWrites);
    visit("faultsFired", status.faultsFired);
    visit("writtenOutAt", status.writtenOutAt);
}

void fields(ToolRequest& request, auto visit)
{
    visit("tool", request.tool);
    visit("pid", request.pid);
    visit("arguments", request.arguments);
    visit("node", request.node);
}

void fields(ListedDrive& listed, auto visit)
{
    visit("node", listed.node);
    visit("address", listed.address);
    visit("drive", listed.drive);
}

void fields(ToolGrant& grant, auto visit)
{
    visit("openError", grant.openError);
    visit("node", grant.node);
    visit("cartridge", grant.cartridge);
    visit("fault", grant.fault);
    visit("deviceList", grant.deviceList);
    visit("ticket", grant.ticket);
}

} // namespace orvane::sim
