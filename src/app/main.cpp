#include "app/run_app.hpp"

int main(int argc, char** argv) { return vorn::app::program_entry(argc, argv); }
