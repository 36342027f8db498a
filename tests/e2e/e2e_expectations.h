#pragma once

class DeviceRun;

// Generous: the port search tries the port 600 ms after start, and a paced listing takes a
// few seconds on a loaded machine.
inline constexpr int kLinkTimeoutMs = 20000;

// The listing the simulator sent is in the store and in both windows: the event list, both
// pulse lists in the device's order, each store line the bytes of its file, the second pulse
// selected and drawn, the event loaded. Fails the running test otherwise.
void VerifyListingShown(DeviceRun &run);
// The tabs still switch the windows.
void VerifyResponsive();
