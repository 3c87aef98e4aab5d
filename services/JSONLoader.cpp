/*
 * Fetches one fixed file from the content server into the cache folder through DownloadToFile.
 * FirstFrame and Push_Start start the same sequence, under the same name.
 */
#include "services/JSONLoader.h"

#include "dunkavor/BuildSettings.h"
#include "platform/engine/Engine.h"
#include "services/WebDownload.h"

JSONLoader::JSONLoader() : contentServer(build_settings::kContentServer) {}

void JSONLoader::FirstFrame() {
    StartSequence("JSON_Download", JSON_Download());
}

void JSONLoader::Push_Start() {
    StartSequence("JSON_Download", JSON_Download());
}

dk::Sequence JSONLoader::JSON_Download() {
    return DownloadToFile(engine(), contentServer + kTopicListPath,
                          engine().paths().temporaryCachePath + kFileName, "JSONLoader", false);
}
