#pragma once

class DeviceStore;

// Fills a store with seven pulses (every waveform kind, several colours, up to 200 ms) and one
// event that fires the first of them, composed by the program's own writers so that they read
// back exactly.
void SeedStore(DeviceStore &store);
