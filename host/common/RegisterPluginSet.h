#pragma once

#include <corvalind/engine/engine.h>

// Registers the native halves of the cloud clients with the engine: documents,
// then auth, then core.
void RegisterPluginSet(CvEngine* engine);
