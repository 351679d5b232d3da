/*
 * Entry point: it passes the arguments to run, which ends the process.
 */
#include "shell/app/run.hpp"

int main(int argc, char** argv) { lumra::shell::run(argc, argv); }
