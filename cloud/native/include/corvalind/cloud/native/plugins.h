/*
 * Registration functions of the cloud clients' native halves. A host calls each with
 * the registrar that the engine gives for the plugin's name (plugin_names.h), in the
 * order documents, auth, core.
 */
#ifndef CORVALIND_CLOUD_NATIVE_PLUGINS_H
#define CORVALIND_CLOUD_NATIVE_PLUGINS_H

#include <corvalind/cloud/channel/plugin_names.h>
#include <corvalind/engine/engine.h>

#ifdef __cplusplus
extern "C" {
#endif

void CvCloudDocumentsPluginRegister(CvPluginRegistrar* registrar);
void CvCloudAuthPluginRegister(CvPluginRegistrar* registrar);
void CvCloudCorePluginRegister(CvPluginRegistrar* registrar);

#ifdef __cplusplus
}
#endif

#endif /* CORVALIND_CLOUD_NATIVE_PLUGINS_H */
