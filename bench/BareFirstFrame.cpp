// The floor for start-up and memory: the demo's window (same size and buffers) opened with
// freeglut alone, one frame cleared and swapped, a newline written to standard output, exit.
// With the argument "draw" the frame also gets one of each kind of thing the demo draws (a
// filled triangle, a line, a bitmap character): the floor for any program that draws at all,
// since the software renderer builds its shaders, and pages in its compiler, on the first draw.

#include <GL/freeglut.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

bool drawSomething = false;

void drawOneOfEach() {
    glColor3f(0.0f, 0.0f, 1.0f);
    glBegin(GL_TRIANGLES);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(0.1f, 0.0f);
    glVertex2f(0.0f, 0.1f);
    glEnd();
    glBegin(GL_LINES);
    glVertex2f(-0.5f, -0.5f);
    glVertex2f(0.5f, -0.4f);
    glEnd();
    glRasterPos2f(-0.9f, 0.9f);
    glutBitmapCharacter(GLUT_BITMAP_8_BY_13, 'A');
}

void display() {
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (drawSomething) drawOneOfEach();
    glutSwapBuffers();
    std::exit(write(STDOUT_FILENO, "\n", 1) == 1 ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) {
    drawSomething = argc > 1 && std::strcmp(argv[1], "draw") == 0;
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_ALPHA);
    glutInitWindowSize(1024, 768);
    glutCreateWindow("");
    glutDisplayFunc(display);
    glutMainLoop();
    return 0;
}
