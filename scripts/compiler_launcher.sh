# Sourced by play.sh and test.sh: ccache as the compiler launcher, when installed, as
# configure options in the array compiler_launcher. Both scripts configure the shared
# build folder with the same launcher: a changed launcher changes every compile command,
# and the next build would compile everything again.
compiler_launcher=()
if command -v ccache >/dev/null; then
  compiler_launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
