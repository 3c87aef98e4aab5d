#pragma once

#include "platform/engine/Behaviour.h"

#include <string>

// Downloads the push-notification topic list into the temporary cache folder when its scene starts,
// for the host to read. A failed download keeps the file of an earlier one.
class JSONLoader : public dk::Behaviour {
public:
    static constexpr const char* kTopicListPath = "/Firebase_Topic_Push/firebase_topic_push.json";
    static constexpr const char* kFileName = "/topic_push.json"; // in the temporary cache folder

    std::string strJSONUrl;    // not used: the address is fixed
    std::string contentServer; // https base address of the content server, from the build's settings

    JSONLoader();

    void FirstFrame() override;

private:
    void Push_Start();
    dk::Sequence JSON_Download();
};
