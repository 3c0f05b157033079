// Checks our hand-written LiveKit message subset against @livekit/protocol.
//
//   node wire_check.mjs descriptors <descriptor set file>
//     compares every message, field and enum value of the compiled subset
//     (protoc --descriptor_set_out) with the package's runtime descriptors;
//     prints the differences and exits 1 when there are any.
//   node wire_check.mjs decode <TypeName>      (base64 frame on stdin)
//     prints the frame decoded by @livekit/protocol as JSON.
//   node wire_check.mjs encode <TypeName>      (JSON on stdin)
//     prints the message built by @livekit/protocol from JSON, as base64.
import { readFileSync } from 'node:fs';
import { FileDescriptorSet, createDescriptorSet, proto3, ScalarType } from '@bufbuild/protobuf';
import * as lk from '@livekit/protocol';

const [mode, arg] = process.argv.slice(2);

function runtimeType(typeName) {
  // "livekit.DataStream.Header" → lk.DataStream_Header
  const local = typeName.replace(/^livekit\./, '').replaceAll('.', '_');
  return lk[local];
}

function readStdin() {
  return readFileSync(0, 'utf8').trim();
}

function describe(field) {
  // One comparable text for a field of either side.
  const kind = field.fieldKind ?? field.kind;
  let type;
  if (kind === 'scalar') type = ScalarType[field.T ?? field.scalar];
  else if (kind === 'enum') type = (field.T ?? field.enum).typeName;
  else if (kind === 'message') type = (field.T ?? field.message).typeName;
  else if (kind === 'map') {
    const key = ScalarType[field.K ?? field.mapKey];
    const v = field.V ?? { kind: field.mapValue.kind, T: field.mapValue.scalar ?? field.mapValue.enum ?? field.mapValue.message };
    const value = v.kind === 'scalar' ? ScalarType[v.T] : v.T.typeName;
    type = `map<${key},${value}>`;
  }
  return {
    type,
    repeated: Boolean(field.repeated),
    oneof: field.oneof ? field.oneof.name : '',
    optional: Boolean(field.opt ?? field.optional),
  };
}

function checkDescriptors(file) {
  const set = createDescriptorSet(FileDescriptorSet.fromBinary(readFileSync(file)));
  const problems = [];
  let messages = 0;
  let fields = 0;
  let values = 0;
  for (const [typeName, ours] of set.messages) {
    const theirs = runtimeType(typeName);
    if (!theirs || !theirs.fields) {
      problems.push(`${typeName}: no such message in @livekit/protocol`);
      continue;
    }
    ++messages;
    for (const field of ours.fields) {
      ++fields;
      const other = theirs.fields.find(field.number);
      const where = `${typeName}.${field.name} = ${field.number}`;
      if (!other) {
        problems.push(`${where}: no field with this number`);
        continue;
      }
      if (other.name !== field.name) problems.push(`${where}: named ${other.name} there`);
      const a = describe(field);
      const b = describe(other);
      for (const key of Object.keys(a)) {
        if (a[key] !== b[key]) problems.push(`${where}: ${key} is ${JSON.stringify(a[key])} here, ${JSON.stringify(b[key])} there`);
      }
    }
  }
  for (const [typeName, ours] of set.enums) {
    const theirs = runtimeType(typeName);
    const info = theirs && proto3.getEnumType(theirs);
    if (!info) {
      problems.push(`${typeName}: no such enum in @livekit/protocol`);
      continue;
    }
    for (const value of ours.values) {
      ++values;
      const other = info.values.find((v) => v.no === value.number);
      if (!other) problems.push(`${typeName}.${value.name}: no value ${value.number} there`);
      else if (other.name !== value.name) problems.push(`${typeName}.${value.name} = ${value.number}: named ${other.name} there`);
    }
  }
  for (const problem of problems) console.log(problem);
  console.log(`checked ${messages} messages, ${fields} fields, ${set.enums.size} enums with ${values} values: ${problems.length} differences`);
  process.exit(problems.length === 0 && messages > 0 ? 0 : 1);
}

if (mode === 'descriptors') {
  checkDescriptors(arg);
} else if (mode === 'decode') {
  const type = runtimeType(arg);
  const message = type.fromBinary(Buffer.from(readStdin(), 'base64'));
  console.log(JSON.stringify(message.toJson({ emitDefaultValues: false })));
} else if (mode === 'encode') {
  const type = runtimeType(arg);
  const message = type.fromJson(JSON.parse(readStdin()));
  console.log(Buffer.from(message.toBinary()).toString('base64'));
} else {
  console.error('usage: wire_check.mjs descriptors <file> | decode <Type> | encode <Type>');
  process.exit(2);
}
