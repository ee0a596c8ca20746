// Headless renderer side: every drawing call is accepted and draws nothing.

#include "ofKit.h"
#include "ofRenderer.h"

namespace ofkit::renderer {

void init() {}
void beginFrame(int /*width*/, int /*height*/, const float /*background*/[3]) {}
void endFrame() {}
void finish() {}

}  // namespace ofkit::renderer

void ofSetupScreen() {}
void ofPushMatrix() {}
void ofPopMatrix() {}
void ofTranslate(float /*x*/, float /*y*/, float /*z*/) {}
void ofScale(float /*x*/, float /*y*/, float /*z*/) {}
void ofRotateZ(float /*degrees*/) {}
void ofRotate(float /*degrees*/) {}
void ofSetColor(int /*hexColor*/) {}
void ofSetColor(int /*r*/, int /*g*/, int /*b*/) {}
void ofFill() {}
void ofNoFill() {}
void ofLine(float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/) {}
void ofBeginShape() {}
void ofVertex(float /*x*/, float /*y*/) {}
void ofEndShape(bool /*close*/) {}
void ofDrawBitmapString(std::string_view /*text*/, float /*x*/, float /*y*/) {}
void ofFlushBitmapStrings() {}
