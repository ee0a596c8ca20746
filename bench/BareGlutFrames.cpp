// bare-glut-frames [seconds]: the floor for the Linux build's frame rate. A bare freeglut
// program with the demo's window (1024 x 768, the same buffers) that only clears and swaps, in
// GLUT's own loop: an idle step that asks for a redisplay, then the display. Prints frames per
// second and milliseconds per frame, as demo-frames does for the demo.

#include <GL/freeglut.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

double runSeconds = 5.0;
long frames = 0;
Clock::time_point start;

void display() {
    glViewport(0, 0, 1024, 768);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
    // Counted from the first frame on, as demo-frames counts.
    if (frames++ == 0) start = Clock::now();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (elapsed < runSeconds) return;
    std::printf("bare GLUT: %.1f frames/s, %.3f ms per frame\n", (frames - 1) / elapsed, 1000.0 * elapsed / (frames - 1));
    std::fflush(stdout);
    std::_Exit(0);
}

void idle() { glutPostRedisplay(); }

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) runSeconds = std::atof(argv[1]);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_ALPHA);
    glutInitWindowSize(1024, 768);
    glutCreateWindow("");
    glutDisplayFunc(display);
    glutIdleFunc(idle);
    glutMainLoop();
    return 0;
}
