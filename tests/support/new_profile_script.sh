# The lines of a simulator script that make a new profile through the menu,
# the way a person does: C, Y to the question, then the name and the age;
# they end once the age is typed, before the home screen of the new profile.
# Sourced by the test scripts that begin their simulator run with one.
new_profile_script() {  # NAME AGE
  # printf, not a here-document: the prompts' trailing spaces are part of
  # what `until` waits for.
  printf '%s\n' 'until SELECTION:? ' 'type c' 'key Enter' 'until Proceed ? ' 'type y' 'key Enter' \
    'until NAME: ? ' "type $1" 'key Enter' 'until AGE: ? ' "type $2" 'key Enter'
}
