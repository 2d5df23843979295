# Sourced by test.sh, run.sh and the scripts beside this one, from the
# repository root.

# ccache hashes paths under the repository relative to it and leaves the
# working folder out, so a clone in another folder (CI's, a second work tree)
# reuses what any other clone compiled.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1

# timed NAME COMMAND...: runs COMMAND and says on stderr how long NAME took, so
# a slow run shows where its time went. The command's status is kept.
timed() {
  local name=$1 start=$SECONDS status=0
  shift
  "$@" || status=$?
  echo "quibbet: $name took $((SECONDS - start)) s" >&2
  return "$status"
}
