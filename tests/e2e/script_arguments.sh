# The argument handling the end-to-end scripts share; sourced by them first.

# Ends the script with its usage line (status 1) unless it was given between
# MIN and MAX arguments (MAX empty: any number from MIN on); USAGE names them.
expect_arguments() {  # MIN MAX USAGE COUNT
  if [ "$4" -lt "$1" ] || { [ -n "$2" ] && [ "$4" -gt "$2" ]; }; then
    echo "usage: $0 $3" >&2
    exit 1
  fi
}

# PATH from the folder the script was started in: the programs run in
# folders of their own, where a relative path names nothing.
absolute() {  # PATH
  case $1 in
    /*) echo "$1" ;;
    *) echo "$(pwd)/$1" ;;
  esac
}
