#pragma once

// Shared between the kit's own source files; not part of its public interface.
namespace ofkit {

// Applies the graphic defaults and creates the drawing resources. Needs a current GL context.
void initGraphics();

}  // namespace ofkit
